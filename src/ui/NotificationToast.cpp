/*
 * A due notification either starts the toast through Begin or, while one is showing, joins a
 * queue. Update then places the panel from the time passed since shownSince_, which also serves as
 * the state: set while a toast shows, empty when idle. When a toast ends, Update starts the next
 * one in the queue.
 */
#include "ui/NotificationToast.h"

#include "ui/NodeKit.h"

namespace spades {

namespace {

// Solid, and a shade lighter than the windows it may lie over.
constexpr Color kToastTint{0.11f, 0.17f, 0.27f, 1};

}  // namespace

NotificationToast::NotificationToast(const Clock& clock, FrameLoop& loop, SceneManager& scenes,
                                     LocalNotifications& notifications)
    : clock_(clock), loop_(loop) {
    Node& holder = scenes.PersistentRoot().AddChild("NotificationToast");
    holder.layer = Layer::Control;
    panel_ = &AddWindow(holder, "ToastPanel", {0, kHiddenY}, kSize);
    panel_->color = kToastTint;
    const float left = -kSize.x / 2;
    AddPicture(*panel_, "iconRing", "ui/circle", {left + 46, 0}, {64, 64}).color = {1, 1, 1, 0.12f};
    AddPicture(*panel_, "icon", "", {left + 46, 0}, {46, 46});
    // With a width of 520 the left edge is -260, so the text runs from -170 to 246, 14 short of
    // the right edge; its centre is 38.
    const float textLeft = left + 90, textWidth = kSize.x / 2 - 14 - textLeft;
    const float textX = textLeft + textWidth / 2;
    Node& title = AddText(*panel_, "title", "", {textX, 28}, {textWidth, 30}, 20, TextAlign::Left);
    title.text->bold = true;
    AddText(*panel_, "text", "", {textX, -14}, {textWidth, 50}, 17, TextAlign::Left);
    holder.SetActive(false);
    // Subscribed after the panel is built, because Begin looks up its children by name.
    due_ = notifications.SubscribeDue([this](const DueNotification& due) {
        if (shownSince_)
            waiting_.push_back(due.notification);
        else
            Begin(due.notification);
    });
    loop_.Add(this);
}

NotificationToast::~NotificationToast() {
    loop_.Remove(this);
    // The holder hangs from the persistent root, which outlives scenes, so it has to be detached
    // here; the panel goes with it.
    Node& holder = *panel_->parent();
    holder.parent()->Detach(holder);
}

void NotificationToast::Begin(const LocalNotification& n) {
    Node& icon = *panel_->Find("icon");
    icon.picture = n.smallIcon.empty() ? std::string() : "ui/" + n.smallIcon;
    icon.color = n.iconColor;
    panel_->Find("title")->SetText(n.title);
    panel_->Find("text")->SetText(n.text);
    // Put out of view before the holder is shown, so the new text does not first appear where the
    // last toast stood.
    panel_->position.y = kHiddenY;
    panel_->parent()->SetActive(true);
    shownSince_ = clock_.Now();
}

void NotificationToast::Update() {
    if (!shownSince_) return;
    const double t = MicrosToSeconds(clock_.Now() - *shownSince_);
    // 0.35 + 3.5 + 0.35 = 4.2 s in all.
    const double end = 2 * kSlideSeconds + kShowSeconds;
    if (t >= end) {
        shownSince_.reset();
        panel_->parent()->SetActive(false);
        if (!waiting_.empty()) {
            // Begin reads the entry by reference, so it is popped only afterwards.
            Begin(waiting_.front());
            waiting_.pop_front();
        }
        return;
    }
    // How far in view, 0 to 1: sliding in, resting, sliding out; eased to land softly.
    const double in = t < kSlideSeconds         ? t / kSlideSeconds
                      : t > end - kSlideSeconds ? (end - t) / kSlideSeconds
                                                : 1;
    // Halfway through the slide in, 0.5 becomes 0.75, which puts the panel at 540 - 126 * 0.75 =
    // 445.5. The slide out runs the same curve backwards, starting slowly.
    const double eased = 1 - (1 - in) * (1 - in);
    panel_->position.y = kHiddenY + (kShownY - kHiddenY) * static_cast<float>(eased);
}

}  // namespace spades

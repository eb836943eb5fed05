/*
 * Builds the panel once, hidden, and shows it each time the service announces a video. A routine
 * then refreshes the text and the bar until no time is left. The service keeps the clock, which
 * the panel only reads, and Close tells it when the panel has gone.
 */
#include "ui/SponsoredVideoPanel.h"

#include <algorithm>
#include <cmath>

#include "ui/NodeKit.h"

namespace spades {

namespace {
constexpr Color kScreenTint{0.04f, 0.06f, 0.1f, 1};
constexpr Color kVideoTint{0.11f, 0.3f, 0.22f, 1};
constexpr Color kBarTrack{0.2f, 0.22f, 0.26f, 1};
constexpr Color kEarned{0.45f, 0.95f, 0.55f, 1};
}  // namespace

SponsoredVideoPanel::SponsoredVideoPanel(SceneManager& scenes, FrameLoop& loop,
                                         BackKeyStack& backKeys, SponsoredVideo& video)
    : loop_(loop), backKeys_(backKeys), video_(video) {
    Node& root = scenes.PersistentRoot().AddChild("SponsoredVideoPanel");
    root.layer = Layer::Control;
    root.SetActive(false);
    root_ = &root;
    AddBackdrop(root, "backdrop", kScreenTint);
    Node& caption =
        AddText(root, "caption", "SPONSORED VIDEO", {-80, 430}, {300, 40}, 22, TextAlign::Left);
    caption.text->bold = true;
    closeButton =
        &AddButton(root, "VideoCloseButton", "CLOSE", {195, 430}, {130, 52}, [this] { Close(); });

    // The video itself: the game's own spade on a felt screen.
    AddPicture(root, "screen", "ui/panel", {0, 70}, {500, 560}).color = kVideoTint;
    spade_ = &AddPicture(root, "spade", "ui/spade", {0, 140}, {220, 220});
    AddText(root, "title", "SPADES", {0, -40}, {440, 70}, 56).text->bold = true;
    AddText(root, "line", "A new level waits on the map.", {0, -110}, {440, 60}, 22);

    AddPicture(root, "progressTrack", "ui/white", {0, -270}, {440, 16}).color = kBarTrack;
    progressBar = &AddPicture(root, "progressBar", "ui/white", {0, -270}, {440, 16});
    progressBar->color = kGold;
    countdownText = &AddText(root, "countdownText", "", {0, -340}, {460, 84}, 30);
    countdownText->text->bold = true;

    shown_ = video_.SubscribeShown([this](const SponsoredVideoShown& s) { Open(s.seconds); });
}

SponsoredVideoPanel::~SponsoredVideoPanel() {
    // Countdown uses this object, so a routine still waiting must not resume after the panel is
    // destroyed.
    loop_.Routines().StopAll(this);
}

void SponsoredVideoPanel::Open(double seconds) {
    length_ = seconds;
    root_->SetActive(true);
    spade_->PlayEffect("pulse", true);
    back_ = backKeys_.Push([this] { Close(); });
    // Routines are started with this panel as their owner, so stopping them first leaves one
    // countdown however often Open runs.
    loop_.Routines().StopAll(this);
    loop_.Routines().Start(Countdown(), this);
}

void SponsoredVideoPanel::Close() {
    // A call on a hidden panel ends here, so the service gets one PanelClosed for each showing.
    if (!Shown()) return;
    loop_.Routines().StopAll(this);
    back_.Release();
    spade_->StopEffect();
    root_->SetActive(false);
    video_.PanelClosed();
}

void SponsoredVideoPanel::ShowLeft() {
    const double left = video_.SecondsLeft();
    // With 12 of 15 seconds left the bar stands at 1 - 12 / 15 = 0.2. A zero length gives a full
    // bar instead of a division by zero.
    progressBar->fillAmount =
        length_ > 0 ? static_cast<float>(std::clamp(1 - left / length_, 0.0, 1.0)) : 1;
    if (left > 0) {
        // Rounded up, so 11.2 seconds reads as 12 and the count does not reach 0 before the reward
        // line.
        countdownText->SetText("Reward in " + std::to_string(static_cast<int>(std::ceil(left))));
        countdownText->color = kWhite;
    } else {
        countdownText->SetText("Reward earned!\nClose to collect it.");
        countdownText->color = kEarned;
    }
}

Routine SponsoredVideoPanel::Countdown() {
    // Once a whole second, when the number shown changes.
    for (;;) {
        ShowLeft();
        const double left = video_.SecondsLeft();
        if (left <= 0) co_return;
        // Waits out the fraction first: from 12.4 it sleeps 0.4, then goes by whole seconds. A
        // whole number has no fraction, so it waits 1 rather than 0.
        const double step = left - std::floor(left);
        co_await WaitForSeconds{step > 0 ? step : 1.0};
    }
}

}  // namespace spades

/*
 * Runs the snowman's visits to the menu and the gift panel that his clicks open. Update starts a
 * visit when it finds his node active, and the visit ends when its time runs out or the panel
 * opens. The panel then lives on by itself until AddReward pays the prize and closes it. While the
 * panel is active a prize is still owed: AddReward, the video callback and the destructor all go
 * by that.
 */
#include "event/SnowManController.h"

#include "ui/NodeKit.h"

namespace spades {

namespace {

// Where the snowman may stand, in the menu's units.
constexpr int kSnowManLeftMost = -251, kSnowManRightMost = 114, kSnowManLowest = -390,
              kSnowManHighest = 249;
constexpr Color kSnowManBarTrack{0.05f, 0.07f, 0.1f, 0.8f};

}  // namespace

void RewardNoelController::OnEnable() {
    rwIcon->SetActive(false);
    // The first opening plays the drop as the panel comes; later ones start it again.
    snowBall->StopEffect();
    snowBall->PlayEffect("Drop", false, kIconDelay);
    ++count;
    // Cancels an icon timer left from an earlier opening, which would otherwise show the icon
    // before this drop has finished.
    loop_.Routines().StopAll(this);
    loop_.Routines().After(kIconDelay, this, [this] { rwIcon->SetActive(true); });
}

SnowManController::SnowManController(Node& node, Node& panels, const EventTables& tables,
                                     EventContext context, std::function<void()> gone)
    : snowMan(&node),
      context_(std::move(context)),
      rules_(tables, context_.data, context_.random),
      gone_(std::move(gone)),
      doubled_(context_.ads.OnGranted(AdBonus::SnowMan, [this] {
          // A video that ends after the prize was taken doubles nothing.
          if (!rewardPanel->active()) return;
          // Set first, as both refreshes read it: the video button fades out and the text shows
          // the doubled amount.
          rules_.watchedAds = true;
          SetMultipleRewardButton();
          SetRewardIcon();
      })) {
    looks.snowMan.ApplyTo(*snowMan);
    snowMan->size = {96, 120};
    snowMan->button = ButtonState{true, [this] { ClickSnowMan(); }};
    AddPicture(*snowMan, "barTrack", "ui/white", {0, -70}, {80, 10}).color = kSnowManBarTrack;
    countdownBar = &AddPicture(*snowMan, "countdownBar", "ui/white", {0, -70}, {80, 10});
    countdownBar->color = kFrost;

    // Kept in the same order as rewardList, so the drawn index finds its picture in SetRewardIcon.
    for (const SnowManReward& prize : tables.rewardList)
        rwIconList.push_back(SnowManPrizeLook(prize.type, looks));
    rewardPanel = &AddModalPanel(panels, "snowManPanel", 0.7f, {0, 20}, {420, 440});
    Node& title =
        AddText(*rewardPanel, "title", "A GIFT FROM\nTHE SNOWMAN", {0, 172}, {380, 76}, 28);
    title.text->bold = true;
    title.color = kFrost;
    Node& snowBall = AddPicture(*rewardPanel, "snowBall", "ui/circle", {0, 76}, {96, 96});
    rewardIcon = &AddPicture(*rewardPanel, "rewardIcon", "", {0, 76}, {72, 72});
    rewardText = &Bold(AddText(*rewardPanel, "rewardText", "", {0, -10}, {380, 56}, 36));
    AddTintedButton(*rewardPanel, "SnowManTake", "TAKE", {-95, -110}, {170, 64}, kGoGreen, 28,
                    [this] { AddReward(); });
    x2RewardButton = &AddTintedButton(*rewardPanel, "SnowManDouble", "x2 VIDEO", {95, -110},
                                      {170, 64}, kAmber, 24, [this] { WatchAds(); });
    opening = std::make_unique<RewardNoelController>(context_.loop, snowBall, *rewardIcon);
    // Added last, once the nodes that Update reads exist.
    context_.loop.Add(this);
}

// The loop and its timers hold this object's address, so both are cleared first. A prize still
// showing is paid through the rules directly, without the effects and panel changes of AddReward.
SnowManController::~SnowManController() {
    context_.loop.Remove(this);
    context_.loop.Routines().StopAll(this);
    // The menu goes while the prize shows: it is the player's all the same.
    if (rewardPanel->active()) rules_.AddReward();
}

void SnowManController::Appear() {
    visiting_ = true;
    startTime = context_.loop.TimeSeconds();
    rules_.watchedAds = false;
    // The upper bound is exclusive, hence the + 1: x runs from -251 to 114 and y from -390 to 249,
    // ends included.
    snowMan->position = {
        static_cast<float>(context_.random.Int(kSnowManLeftMost, kSnowManRightMost + 1)),
        static_cast<float>(context_.random.Int(kSnowManLowest, kSnowManHighest + 1))};
    clickCount = 0;
    countdownBar->fillAmount = 1;
    // Woken on time in a run that jumps from one wake-up to the next.
    hideTimer_ = context_.loop.Routines().After(visibleDuration, this, [this] { Disappear(); });
}

void SnowManController::Update() {
    // Repeated while the panel shows, because a video may finish loading after it has opened.
    if (rewardPanel->active()) SetMultipleRewardButton();
    if (!snowMan->active()) return;
    // Whoever wants a visit only has to activate the node; the place, the clock and the clicks are
    // set here on the next update.
    if (!visiting_) Appear();
    const double remaining = startTime + visibleDuration - context_.loop.TimeSeconds();
    if (remaining > 0)
        countdownBar->fillAmount = static_cast<float>(remaining / visibleDuration);
    else
        Disappear();
}

// Both the timer and Update can end a visit, and so can opening the panel. The first one clears
// visiting_, so later calls do nothing and gone_ runs once per visit.
void SnowManController::Disappear() {
    if (!visiting_) return;
    visiting_ = false;
    // A timer left running would cut the next visit short.
    context_.loop.Routines().Stop(hideTimer_);
    snowMan->SetActive(false);
    if (gone_) gone_();
}

void SnowManController::ClickSnowMan() {
    // Appear sets the count to 0. Two clicks raise it to 2, and the third opens the panel.
    if (clickCount > 1) return EnableRewardPanel();
    ++clickCount;
}

// The draw comes first, since the icon and the text read its result. OnEnable follows
// SetRewardIcon to hide the icon until the drop is over. Ending the visit hides only the snowman,
// as the panel hangs under another node.
void SnowManController::EnableRewardPanel() {
    RandomReward();
    ShowPanel(true);
    SetRewardIcon();
    SetMultipleRewardButton();
    opening->OnEnable();
    Disappear();
}

void SnowManController::RandomReward() {
    rules_.RandomReward();
}

void SnowManController::SetRewardIcon() {
    rwIconList.at(static_cast<std::size_t>(rules_.indexOfReward)).ApplyTo(*rewardIcon);
    rewardText->SetText(rules_.RewardText());
}

void SnowManController::SetMultipleRewardButton() {
    const bool offered = context_.ads.IsLoaded() && !rules_.watchedAds;
    const float alpha = offered ? 1.0f : 0.5f;
    x2RewardButton->color.a = alpha;
    x2RewardButton->Find("label")->color.a = alpha;
    x2RewardButton->button->interactable = offered;
}

// When a video starts, the outcome arrives through the callback set in the constructor. When none
// can be shown, the prize is paid at once and the error animation plays. Disappear has no effect
// if the visit already ended when the panel opened.
void SnowManController::WatchAds() {
    if (context_.ads.ShowFor(AdBonus::SnowMan)) return;
    AddReward();
    Disappear();
    MenuHooks::Run(context_.hooks.PlayErrorAnim);
}

void SnowManController::AddReward() {
    // The TAKE button, the back key and a failed video all lead here; after the first call the
    // panel is closed, so a second one pays nothing.
    if (!rewardPanel->active()) return;
    const SnowManGrant grant = rules_.AddReward();
    const MenuHooks& hooks = context_.hooks;
    switch (grant.type) {
        case SnowManRwType::Coin:
            MenuHooks::Run(hooks.ClaimCoinRewardFx);
            break;
        case SnowManRwType::Cash:
            MenuHooks::Run(hooks.ClaimCrystalRewardFx);
            break;
        case SnowManRwType::Ticket:
            MenuHooks::Run(hooks.ClaimTicketRewardFx);
            break;
        // The three chip colours share one effect, which is given the type to tell them apart.
        default:
            MenuHooks::Run(hooks.ClaimChipFx, grant.type);
            break;
    }
    ShowPanel(false);
}

void SnowManController::ShowPanel(bool shown) {
    rewardPanel->SetActive(shown);
    // Released before a new handler is pushed, so at most one is held. While the panel is open the
    // back key takes the prize, so closing it that way does not lose it.
    back_.Release();
    if (shown) back_ = context_.backKeys.Push([this] { AddReward(); });
}

SnowManController* BuildSnowMan(Scene& scene, Node& snowMan, Node& panels,
                                const EventTables* tables, EventContext context,
                                std::function<void()> gone) {
    // Without tables there is no snowman, so callers must expect null. Otherwise the scene owns
    // the controller and the pointer is only borrowed.
    if (!tables) return nullptr;
    return &scene.Own<SnowManController>(snowMan, panels, *tables, std::move(context),
                                         std::move(gone));
}

}  // namespace spades

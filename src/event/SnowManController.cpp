#include "event/SnowManController.h"

#include "ui/NodeKit.h"

namespace spades {

namespace {

// Where the snowman may stand, in the menu's units.
constexpr int kLeftMost = -251, kRightMost = 114, kLowest = -390, kHighest = 249;
constexpr Color kBarTrack{0.05f, 0.07f, 0.1f, 0.8f};
constexpr Color kTakeTint{0.18f, 0.62f, 0.3f, 1};
constexpr Color kDoubleTint{0.95f, 0.62f, 0.12f, 1};

}  // namespace

void RewardNoelController::OnEnable() {
    rwIcon->SetActive(false);
    // The first opening plays the drop as the panel comes; later ones start it again.
    snowBall->StopEffect();
    snowBall->PlayEffect("Drop", false, kIconDelay);
    ++count;
    loop_.Routines().StopAll(this);
    loop_.Routines().After(kIconDelay, this, [this] { rwIcon->SetActive(true); });
}

SnowManController::SnowManController(Node& menu, Node& panels, const EventTables& tables,
                                     EventContext context)
    : context_(std::move(context)),
      event_(tables, context_.data, context_.store, context_.clock, context_.remote,
             context_.boards),
      rules_(tables, context_.data, context_.store, context_.clock, context_.random),
      doubled_(context_.ads.OnGranted(AdBonus::SnowMan, [this] {
          // A video that ends after the prize was taken doubles nothing.
          if (!rewardPanel->active()) return;
          rules_.watchedAds = true;
          SetMultipleRewardButton();
          SetRewardIcon();
      })) {
    snowMan = &AddPicture(menu, "snowMan", "", {0, 0}, {96, 120});
    looks.snowMan.ApplyTo(*snowMan);
    snowMan->button = ButtonState{true, [this] { ClickSnowMan(); }};
    AddPicture(*snowMan, "barTrack", "ui/white", {0, -70}, {80, 10}).color = kBarTrack;
    countdownBar = &AddPicture(*snowMan, "countdownBar", "ui/white", {0, -70}, {80, 10});
    countdownBar->color = kFrost;
    snowMan->SetActive(false);

    for (const SnowManReward& prize : tables.rewardList)
        rwIconList.push_back(SnowManPrizeLook(prize.type, looks));
    rewardPanel = &AddModalPanel(panels, "snowManPanel", 0.7f, {0, 20}, {420, 440});
    Node& title =
        AddText(*rewardPanel, "title", "A GIFT FROM\nTHE SNOWMAN", {0, 172}, {380, 76}, 28);
    title.text->bold = true;
    title.color = kFrost;
    Node& snowBall = AddPicture(*rewardPanel, "snowBall", "ui/circle", {0, 76}, {96, 96});
    rewardIcon = &AddPicture(*rewardPanel, "rewardIcon", "", {0, 76}, {72, 72});
    rewardText = &AddText(*rewardPanel, "rewardText", "", {0, -10}, {380, 56}, 36);
    rewardText->text->bold = true;
    AddTintedButton(*rewardPanel, "SnowManTake", "TAKE", {-95, -110}, {170, 64}, kTakeTint, 28,
                    [this] { AddReward(); });
    x2RewardButton = &AddTintedButton(*rewardPanel, "SnowManDouble", "x2 VIDEO", {95, -110},
                                      {170, 64}, kDoubleTint, 24, [this] { WatchAds(); });
    opening = std::make_unique<RewardNoelController>(context_.loop, snowBall, *rewardIcon);
    context_.loop.Add(this);
}

SnowManController::~SnowManController() {
    context_.loop.Remove(this);
    context_.loop.Routines().StopAll(this);
    // The menu goes while the prize shows: it is the player's all the same.
    if (rewardPanel->active()) rules_.AddReward();
}

void SnowManController::EnableSnowMan() {
    context_.loop.Routines().Stop(appearTimer_);
    const auto delay = rules_.ScheduleNext(event_.Running());
    if (!delay) {
        scheduledAt = delayTime = kNever;
        return;
    }
    scheduledAt = context_.loop.TimeSeconds();
    delayTime = *delay;
    appearTimer_ = context_.loop.Routines().After(*delay, this, [this] { Appear(); });
}

void SnowManController::ShowNow() {
    EnableSnowMan();
    if (delayTime == kNever) return;
    context_.loop.Routines().Stop(appearTimer_);
    delayTime = 0;
    Appear();
}

void SnowManController::Appear() {
    if (snowMan->active()) return;
    startTime = context_.loop.TimeSeconds();
    rules_.watchedAds = false;
    snowMan->position = {static_cast<float>(context_.random.Int(kLeftMost, kRightMost + 1)),
                         static_cast<float>(context_.random.Int(kLowest, kHighest + 1))};
    clickCount = 0;
    countdownBar->fillAmount = 1;
    snowMan->SetActive(true);
    hideTimer_ = context_.loop.Routines().After(visibleDuration, this, [this] { Disappear(); });
}

void SnowManController::Update() {
    if (!snowMan->active()) {
        if (rewardPanel->active()) SetMultipleRewardButton();
        return;
    }
    const double remaining = startTime + visibleDuration - context_.loop.TimeSeconds();
    if (remaining > 0)
        countdownBar->fillAmount = static_cast<float>(remaining / visibleDuration);
    else
        Disappear();
}

void SnowManController::Disappear() {
    if (!snowMan->active()) return;
    context_.loop.Routines().Stop(hideTimer_);
    snowMan->SetActive(false);
    rules_.CountAppearance();
    EnableSnowMan();
}

void SnowManController::ClickSnowMan() {
    if (clickCount > 1) return EnableRewardPanel();
    ++clickCount;
}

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

void SnowManController::WatchAds() {
    if (context_.ads.ShowFor(AdBonus::SnowMan)) return;
    AddReward();
    snowMan->SetActive(false);
    MenuHooks::Run(context_.hooks.PlayErrorAnim);
}

void SnowManController::AddMultipleReward(std::int32_t multiple) {
    rules_.AddMultipleReward(multiple);
}

void SnowManController::AddReward() {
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
        default:
            MenuHooks::Run(hooks.ClaimChipFx, grant.type);
            break;
    }
    ShowPanel(false);
}

void SnowManController::ClaimReward() {
    context_.data.Save();
}

void SnowManController::ShowPanel(bool shown) {
    rewardPanel->SetActive(shown);
    back_.Release();
    if (shown) back_ = context_.backKeys.Push([this] { AddReward(); });
}

SnowManController* BuildSnowMan(Scene& scene, Node& menu, Node& panels, const EventTables* tables,
                                EventContext context) {
    if (!tables) return nullptr;
    return &scene.Own<SnowManController>(menu, panels, *tables, std::move(context));
}

}  // namespace spades

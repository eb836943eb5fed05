/*
 * Shows the gift wheel as a popup and turns presses into calls on gift_, which holds the rules. A
 * press on START draws the result first, and the wheel then turns to that sector; when it stops,
 * the reward panel opens and AddReward pays the prize. Between the draw and the payment the prize
 * is owed, which is read from the turning wheel or the active reward panel, so closing or
 * destroying the popup in that time pays it. ShowPanel keeps at most one of the three panels up
 * and ties the back key to it. Update runs per frame while the popup is open and keeps the
 * countdown and buttons current.
 */
#include "features/DailyGiftPopup.h"

#include <cmath>
#include <string>

#include "campaign/CampaignRules.h"
#include "features/PrizeLooks.h"
#include "ui/NodeKit.h"
#include "ui/NumberText.h"

namespace spades {

namespace {

constexpr Vec2 kWheelAt{0, 140};
constexpr float kWheelSize = 360;
constexpr float kSectorRadius = 112;
constexpr float kBarY = -252;
constexpr float kBarWidth = 360;
constexpr float kPi = 3.14159265358979f;
constexpr Color kDark{0.12f, 0.1f, 0.1f, 1};
constexpr Color kWaitTint{0.45f, 0.47f, 0.5f, 1};
constexpr Color kCheckTint{0.4f, 0.9f, 0.5f, 1};

// The switch has no default, so a compiler that checks enum switches can point out a new
// RewardType; until it gets a case of its own, such a type would look like a ticket.
const Look& LookOf(RewardType type) {
    switch (type) {
        case RewardType::Coin:
            return kCoinLook;
        case RewardType::Cash:
            return kCrystalLook;
        case RewardType::Ticket:
            break;
    }
    return kTicketLook;
}

Node& PanelButton(Node& parent, std::string name, std::string caption, Vec2 at, Color tint,
                  std::function<void()> onClick) {
    Node& b =
        AddButton(parent, std::move(name), std::move(caption), at, {170, 64}, std::move(onClick));
    b.color = tint;
    b.Find("label")->color = kWhite;
    return b;
}

// An invitation: its text and two buttons, the first doing `act` and both closing it.
Node& InvitationPanel(Node& root, std::string name, std::string text, std::string act,
                      std::function<void()> onAct, std::function<void()> close) {
    Node& panel = AddModalPanel(root, name, 0.7f, {0, 0}, {420, 300});
    AddText(panel, "text", std::move(text), {0, 50}, {380, 110}, 26);
    // The first handler copies close before the second button takes it by move. With the two calls
    // swapped, the first button would capture a moved-from function.
    PanelButton(panel, name + "Act", std::move(act), {-95, -80}, kGoGreen,
                [onAct = std::move(onAct), close] {
                    onAct();
                    close();
                });
    PanelButton(panel, name + "Later", "LATER", {95, -80}, kWaitTint, std::move(close));
    return panel;
}

}  // namespace

// Members are initialised in the order of their declaration, so context_ has to be declared before
// gift_ and doubled_, which are built from it. The video handler uses nodes that Build creates in
// the body, so it may run only after construction.
DailyGiftPopup::DailyGiftPopup(Node& root, PopupHost& host, const DailyGiftTables& tables,
                               DailyGiftContext context)
    : host_(host),
      context_(std::move(context)),
      gift_(tables, context_.data, context_.store, context_.random, context_.analytics,
            context_.notifications),
      doubled_(context_.ads.OnGranted(AdBonus::LuckyWheel, [this] {
          // A video that ends after its prize was taken doubles nothing.
          if (!rewardPanel->active()) return;
          // The flag goes first, as both calls below read it: the text then shows the doubled
          // amount and the video button goes dim, so a prize is doubled once.
          gift_.state.watchedAds = true;
          SetRewardText();
          SetMultipleRewardButton();
      })) {
    Build(root, tables);
}

// After a normal close nothing is paid here: OnClose has stopped the wheel and hidden the reward
// panel, so both conditions are false.
DailyGiftPopup::~DailyGiftPopup() {
    // The loop holds a pointer to this popup and must let go of it before the object is gone.
    if (ticking_) context_.loop.Remove(this);
    // The menu goes (the game closes) while the wheel turns or the prize shows.
    if (spinner->spin || rewardPanel->active()) gift_.AddReward();
}

void DailyGiftPopup::Build(Node& root, const DailyGiftTables& tables) {
    AddBackdrop(root, "backdrop", {0, 0, 0, 0.8f});
    AddWindow(root, "window", {0, 0}, kPopupWindow).color.a = 1;
    Bold(AddText(root, "title", "DAILY GIFT", {0, 392}, {460, 48}, 34)).color = kGold;

    wheel = &AddPicture(root, "wheel", "ui/wheel", kWheelAt, {kWheelSize, kWheelSize});
    // Sector i sits at i x 45 degrees: turned by that much it stands under the pointer.
    for (int i = 0; i < kWheelSectors; ++i) {
        const DailyGiftReward& prize = tables.rewardList[static_cast<std::size_t>(i)];
        // Sector 0 sits at 90 degrees, the top, and the others follow clockwise. Sector 1 is at 45
        // degrees, so at about (79, 79), and turned by -45 so that its upright faces outwards;
        // sector 2 is at 0 degrees, at (112, 0).
        const float degrees = 90 - Spinner::kSegmentDegrees * static_cast<float>(i);
        const float a = degrees * kPi / 180;
        Node& sector = wheel->AddChild("sector" + std::to_string(i));
        sector.position = {kSectorRadius * std::cos(a), kSectorRadius * std::sin(a)};
        sector.rotation = degrees - 90;
        LookOf(prize.type).ApplyTo(AddPicture(sector, "icon", "", {0, 26}, {38, 38}));
        Node& amount =
            Bold(AddText(sector, "amount", GroupedNumber(prize.amount), {0, -14}, {76, 30}, 22));
        // The wheel's sectors alternate red and cream, starting red at sector 0.
        amount.color = i % 2 == 0 ? kWhite : kDark;
    }
    // The hub stays upright over the turning wheel.
    AddPicture(root, "hub", "ui/circle", kWheelAt, {70, 70}).color = kGold;
    AddPicture(root, "hubSpade", "ui/spade", kWheelAt, {40, 40}).color = kDark;
    AddPicture(root, "pointer", "ui/pointer", {0, 336}, {40, 54}).color = kGold;
    spinner = std::make_unique<Spinner>(context_.loop, *wheel);
    // The stop of the wheel is what opens the reward panel; the prize itself was settled when the
    // turn began.
    spinner->onStopped = [this] { EnableRewardPanel(); };

    spinButton = &AddButton(root, "GiftSpinButton", "START", {0, -95}, {260, 72},
                            [this] { RandomReward(); });
    // The button's own label serves as the countdown, so START and the time left share one place.
    timeText = spinButton->Find("label");
    timeText->color = kWhite;
    timeText->text->fontSize = 30;

    AddText(root, "milestoneCaption", "SPIN PRIZES", {-130, -190}, {170, 30}, 20).color =
        kCaptionTint;
    AddPicture(root, "progressTrack", "ui/white", {0, kBarY}, {kBarWidth, 10}).color = kFrameShade;
    progressBar = &AddPicture(root, "progressBar", "ui/white", {0, kBarY}, {kBarWidth, 10});
    progressBar->color = kGold;
    for (std::size_t i = 0; i < 3; ++i) {
        // The markers stand at x = -180, 0 and 180: the start, middle and end of the bar.
        const float x = kBarWidth / 2 * (static_cast<float>(i) - 1);
        completePointer[i] =
            &AddPicture(root, "marker" + std::to_string(i), "ui/circle", {x, kBarY}, {28, 28});
    }
    middleRewardText = &Bold(AddText(root, "middleRewardText", "", {0, kBarY - 28}, {80, 26}, 20));
    rewardTargetText =
        &Bold(AddText(root, "rewardTargetText", "", {kBarWidth / 2, kBarY - 28}, {80, 26}, 20));
    for (const int milestone : {1, 2}) {
        const float x = milestone == 1 ? 0 : kBarWidth / 2;
        Node& icon =
            AddPicture(root, "milestone" + std::to_string(milestone), "", {x, -180}, {48, 48});
        // The icon takes presses whether or not its prize is due; gift_ refuses a claim that is
        // early or repeated. The number is captured by value because the loop variable is gone by
        // the time of a press.
        icon.button = ButtonState{true, [this, milestone] { ClaimMilestone(milestone); }};
        Node& amount = Bold(AddText(root, "milestoneAmount" + std::to_string(milestone), "",
                                    {x, -218}, {90, 24}, 18));
        Node& check = AddPicture(root, "milestoneCheck" + std::to_string(milestone), "ui/check",
                                 {x + 20, -160}, {28, 28});
        check.color = kCheckTint;
        (milestone == 1 ? firstMilestoneIcon : secondMilestoneIcon) = &icon;
        (milestone == 1 ? firstMilestoneText : secondMilestoneText) = &amount;
        (milestone == 1 ? firstMilestoneCheckList : secondMilestoneCheckList) = &check;
    }
    bonusAnimation =
        &Bold(AddText(root, "bonusAnimation", "+1", {-kBarWidth / 2, -222}, {60, 32}, 26));
    bonusAnimation->color = kGold;

    closeButton =
        &AddButton(root, "GiftClose", "CLOSE", {0, -385}, {180, 52}, [this] { host_.Close(); });

    rewardPanel = &AddModalPanel(root, "rewardPanel", 0.7f, {0, 40}, {400, 380});
    Bold(AddText(*rewardPanel, "caption", "YOU WON", {0, 190}, {360, 44}, 32)).color = kGold;
    rewardIcon = &AddPicture(*rewardPanel, "rewardIcon", "", {0, 100}, {96, 96});
    rewardText = &Bold(AddText(*rewardPanel, "rewardText", "", {0, 20}, {360, 60}, 48));
    PanelButton(*rewardPanel, "GiftTake", "TAKE", {-95, -90}, kGoGreen, [this] { AddReward(); });
    x2RewardButton = &PanelButton(*rewardPanel, "GiftDouble", "x2 VIDEO", {95, -90},
                                  {0.95f, 0.62f, 0.12f, 1}, [this] { WatchAds(); });

    const auto close = [this] { ShowPanel(nullptr); };
    rateMePanel = &InvitationPanel(
        root, "rateMePanel", "Enjoying Spades?\nA rating helps us a lot.", "RATE",
        [this] { MenuHooks::Run(context_.hooks.RateMe); }, close);
    logInPanel = &InvitationPanel(
        root, "logInPanel", "Sign in with Google\nto keep your progress.", "SIGN IN",
        [this] { MenuHooks::Run(context_.hooks.SignIn); }, close);
}

void DailyGiftPopup::OnOpen() {
    // The guard keeps the popup from being added to the loop twice if it is opened again without a
    // close.
    if (!ticking_) context_.loop.Add(this);
    ticking_ = true;
    // Comes before the two refreshes below, which show the count, prizes and flags it reads.
    gift_.Open();
    SetDailyGiftPanel();
    SetMilestoneCheckList();
    bonusAnimation->SetActive(false);
}

void DailyGiftPopup::OnClose() {
    if (ticking_) context_.loop.Remove(this);
    ticking_ = false;
    // Closed while the wheel turns or the prize shows: the prize is the player's.
    if (spinner->spin || rewardPanel->active()) {
        // Stopping first clears the spin flag; left set, it would make the destructor pay the same
        // prize again.
        StopSpin();
        // Calls gift_ directly: the popup's own AddReward does nothing while the wheel still
        // turns, and would otherwise bring up an invitation on a popup that is closing.
        gift_.AddReward();
    }
    ShowPanel(nullptr);
}

void DailyGiftPopup::Update() {
    // This also asks gift_ to check the lock, so the START button becomes usable when the wait
    // ends with the popup open.
    SetTimeText();
    // Whether a video is loaded can change while the prize shows, so the offer is checked again
    // here.
    if (rewardPanel->active()) SetMultipleRewardButton();
    if (bonusAnimation->active() && !bonusAnimation->effect.playing)
        bonusAnimation->SetActive(false);
}

// Passing nullptr hides the three panels and leaves the back key without a handler from this
// popup. On the reward panel the back key takes the prize; on an invitation it only dismisses it.
void DailyGiftPopup::ShowPanel(Node* panel) {
    for (Node* p : {rewardPanel, rateMePanel, logInPanel})
        p->SetActive(p == panel);
    // The old handler is dropped before a new one is pushed, so the popup holds one at a time.
    // This also ends the empty handler that blocks the back key during a spin.
    back_.Release();
    if (panel == rewardPanel)
        back_ = context_.backKeys.Push([this] { AddReward(); });
    else if (panel)
        back_ = context_.backKeys.Push([this] { ShowPanel(nullptr); });
}

void DailyGiftPopup::SetDailyGiftPanel() {
    // Brings the lock up to date; the count and milestones come from state, so gift_.Open or a
    // spin must have filled it beforehand.
    gift_.SetTime();
    const float fill = gift_.Fill();
    progressBar->fillAmount = fill;
    rewardTargetText->SetText(std::to_string(static_cast<int>(gift_.tables.rewardCount)));
    middleRewardText->SetText(std::to_string(gift_.MiddleMilestone()));
    const std::array<bool, 3> lit{fill > 0, fill >= 0.5f, fill >= 1};
    for (std::size_t i = 0; i < 3; ++i)
        completePointer[i]->color = lit[i] ? kGold : kDim;
    const MilestoneReward& first = gift_.state.firstMilestoneReward;
    const MilestoneReward& second = gift_.state.secondMilestoneReward;
    LookOf(first.type).ApplyTo(*firstMilestoneIcon);
    LookOf(second.type).ApplyTo(*secondMilestoneIcon);
    firstMilestoneText->SetText(GroupedNumber(first.amount));
    secondMilestoneText->SetText(GroupedNumber(second.amount));
    SetTimeText();
}

void DailyGiftPopup::SetTimeText() {
    // Asked before canSpin is read below, because it is this call that raises the flag once the
    // wait is over.
    const auto left = gift_.TimeLeft();
    const bool ready = left.count() == 0;
    timeText->SetText(ready ? "START" : TimeLeftText(left));
    const bool usable = gift_.state.canSpin && !spinner->spin;
    spinButton->color = usable ? kGoGreen : kWaitTint;
    spinButton->button->interactable = usable;
    // The close button is out of use while the wheel turns, so the player sees the result before
    // leaving.
    closeButton->button->interactable = !spinner->spin;
}

void DailyGiftPopup::RandomReward() {
    // The sector, lock and count are settled and stored here, before anything moves; the turn only
    // displays the outcome. When the wheel may not be spun, no sound or animation starts.
    if (!gift_.RandomReward()) return;
    PlayBonusAnim();
    context_.audio.PlaySfx(SoundEffect::RollingGift);
    SetDailyGiftPanel();
    SetMilestoneCheckList();
    // The icon can be set already, as the sector no longer changes before the panel opens.
    SetRewardIcon();
    MenuHooks::Run(context_.hooks.SetNofti);
    spinner->BeginRotate(gift_.state.indexOfReward);
    // Repeated because the call within SetDailyGiftPanel ran before the turn began, when the close
    // button was still usable.
    SetTimeText();
    // The back key waits for the wheel.
    back_ = context_.backKeys.Push([] {});
}

void DailyGiftPopup::PlayBonusAnim() {
    bonusAnimation->SetActive(true);
    // Stops an earlier run first, so the effect starts from its beginning; Update hides the node
    // when it has played.
    bonusAnimation->StopEffect();
    bonusAnimation->PlayEffect("plus1", false, 1);
}

void DailyGiftPopup::SetRewardIcon() {
    LookOf(gift_.Prize(1).type).ApplyTo(*rewardIcon);
}

void DailyGiftPopup::EnableRewardPanel() {
    context_.audio.StopSfx();
    // Also replaces the empty back-key handler of the spin with one that takes the prize.
    ShowPanel(rewardPanel);
    SetMultipleRewardButton();
    SetRewardText();
}

void DailyGiftPopup::SetRewardText() {
    // Uses the same factor as DailyGift::AddReward, and the two must stay in step or the panel
    // would promise a different amount from the one paid. A prize of 50 shows as 100 after a
    // video.
    rewardText->SetText(GroupedNumber(gift_.Prize(gift_.state.watchedAds ? 2 : 1).amount));
}

void DailyGiftPopup::SetMultipleRewardButton() {
    // A video already watched for this prize withdraws the offer, even if another one is loaded.
    const bool offered = context_.ads.IsLoaded() && !gift_.state.watchedAds;
    x2RewardButton->color.a = offered ? 1.0f : 0.5f;
    x2RewardButton->Find("label")->color.a = offered ? 1.0f : 0.5f;
    x2RewardButton->button->interactable = offered;
}

void DailyGiftPopup::WatchAds() {
    if (context_.ads.ShowFor(AdBonus::LuckyWheel)) return;
    // When no video can be shown, the single prize is paid before the popup closes. In this order
    // the coin, crystal or ticket effect plays, and OnClose finds the reward panel down and pays
    // nothing more. An invitation that AddReward brought up goes away with the close.
    AddReward();
    host_.Close();
    MenuHooks::Run(context_.hooks.PlayErrorAnim);
}

void DailyGiftPopup::AddReward() {
    // The take button, the back key and WatchAds all end here. Hiding the panel below makes a
    // second call return at this line, so the prize is paid once.
    if (!rewardPanel->active()) return;
    PlayFx(gift_.AddReward().type);
    ShowPanel(nullptr);
    // Follows the hiding of the reward panel, since an invitation shown earlier would be hidden by
    // that same call.
    switch (gift_.CompleteClaimReward()) {
        case Invitation::RateMe:
            return EnableRateMePanel();
        case Invitation::LogIn:
            return EnableLogInPanel();
        case Invitation::None:
            return;
    }
}

void DailyGiftPopup::EnableRateMePanel() {
    ShowPanel(rateMePanel);
}

void DailyGiftPopup::EnableLogInPanel() {
    ShowPanel(logInPanel);
}

void DailyGiftPopup::PlayFx(RewardType type) {
    const MenuHooks& hooks = context_.hooks;
    MenuHooks::Run(type == RewardType::Coin   ? hooks.ClaimCoinRewardFx
                   : type == RewardType::Cash ? hooks.ClaimCrystalRewardFx
                                              : hooks.ClaimTicketRewardFx);
}

void DailyGiftPopup::ClaimMilestone(int milestone) {
    // The refresh below runs with or without a grant. After the second milestone it shows an empty
    // bar, two new prizes and no check marks.
    if (const auto grant = gift_.ClaimMilestone(milestone)) PlayFx(grant->type);
    SetDailyGiftPanel();
    SetMilestoneCheckList();
}

void DailyGiftPopup::SetMilestoneCheckList() {
    for (const int milestone : {1, 2}) {
        const bool claimed = gift_.MilestoneClaimed(milestone);
        (milestone == 1 ? firstMilestoneCheckList : secondMilestoneCheckList)->SetActive(claimed);
        // A prize that may be taken now pulses.
        Node& icon = *(milestone == 1 ? firstMilestoneIcon : secondMilestoneIcon);
        if (!claimed && gift_.MilestoneDue(milestone)) {
            // This method runs again after spins and claims; without the check, a pulse in
            // progress would start over each time.
            if (!icon.effect.playing) icon.PlayEffect("pulse", true);
        } else {
            // Reached when the prize is taken or not yet due, which includes both icons after a
            // new round has begun.
            icon.StopEffect();
        }
    }
}

void DailyGiftPopup::StopSpin() {
    if (!spinner->spin) return;
    spinner->spin = false;
    spinner->rotationSpeed = 0;
    // Puts the wheel straight at the angle it was turning to, so it rests on the sector whose
    // prize is paid rather than wherever it was interrupted.
    wheel->rotation = spinner->targetAngle;
    context_.audio.StopSfx();
}

bool RegisterDailyGiftPopup(PopupHost& host, const DailyGiftTables* tables,
                            DailyGiftContext context) {
    if (!tables) return false;
    // The factory keeps the pointer to the tables and its own copy of the context. The tables, and
    // whatever the context refers to, must therefore outlive the registration.
    host.Register(std::string(kDailyGiftPopup), [tables, context](Node& root, PopupHost& h) {
        return std::make_unique<DailyGiftPopup>(root, h, *tables, context);
    });
    return true;
}

}  // namespace spades

#pragma once
// The daily gift popup of the menu: the prize wheel of eight sectors under its pointer, the
// spin button (which reads "START" when the wheel may be spun, else the wait left), the spins
// counted towards the two milestone prizes on a bar, and the panels: the prize drawn (taken
// once, or twice after a rewarded video) and the invitations to rate the game or to sign in
// that may follow it. The wheel turns with the Spinner behaviour and the prize shows when it
// stops. Registered on the menu's popup host as "gift" when the wheel's tables were loaded.
//
// A prize drawn is never lost: the back key takes it while its panel shows and does nothing
// while the wheel turns, and a popup closed meanwhile (another opened over it, or the menu
// left) grants it.
#include <array>
#include <memory>
#include <string_view>

#include "features/DailyGift.h"
#include "features/MenuHooks.h"
#include "platform/FrameLoop.h"
#include "services/AdsManager.h"
#include "services/AudioManager.h"
#include "ui/BackKeyStack.h"
#include "ui/PopupHost.h"
#include "ui/Spinner.h"

namespace spades {

inline constexpr std::string_view kDailyGiftPopup = "gift";

// What the gift popup needs from the application.
struct DailyGiftContext {
    DataManager& data;
    KeyValueStore& store;
    Random& random;  // the spins, the milestone prizes and the invitations
    AnalyticsManager& analytics;
    NotifManager& notifications;
    AdsManager& ads;
    AudioManager& audio;
    FrameLoop& loop;
    BackKeyStack& backKeys;
    MenuHooks hooks;
};

class DailyGiftPopup final : public PopupController, public Behaviour {
  public:
    DailyGiftPopup(Node& root, PopupHost& host, const DailyGiftTables& tables,
                   DailyGiftContext context);
    ~DailyGiftPopup() override;
    DailyGiftPopup(const DailyGiftPopup&) = delete;
    DailyGiftPopup& operator=(const DailyGiftPopup&) = delete;

    void OnOpen() override;
    void OnClose() override;
    // The wait's countdown, and the x2 button while the prize shows (a video may finish
    // loading).
    void Update() override;

    DailyGift& Gift() { return gift_; }

    // The spin button.
    void RandomReward();
    // The wheel has stopped: the prize panel.
    void EnableRewardPanel();
    // The prize panel's take button.
    void AddReward();
    // The x2 button: a video when one is ready; without one the prize is taken once, the
    // popup closes and the hub shows its notice.
    void WatchAds();
    void ClaimMilestone(int milestone);

    void SetDailyGiftPanel();
    void SetTimeText();
    void SetRewardIcon();
    void SetRewardText();
    void SetMultipleRewardButton();
    void SetMilestoneCheckList();
    void PlayBonusAnim();
    void EnableRateMePanel();
    void EnableLogInPanel();

    Node* wheel = nullptr;  // turned by the spinner; sector i's prize is its child i
    std::unique_ptr<Spinner> spinner;
    Node* spinButton = nullptr;
    Node* timeText = nullptr;  // the spin button's label
    Node* rateMePanel = nullptr;
    Node* logInPanel = nullptr;
    Node* rewardPanel = nullptr;
    Node* rewardText = nullptr;
    Node* rewardIcon = nullptr;
    Node* x2RewardButton = nullptr;
    Node* progressBar = nullptr;
    std::array<Node*, 3> completePointer{};  // lit at the start, middle and end of the bar
    Node* rewardTargetText = nullptr;
    Node* middleRewardText = nullptr;
    Node* firstMilestoneIcon = nullptr;
    Node* secondMilestoneIcon = nullptr;
    Node* firstMilestoneText = nullptr;
    Node* secondMilestoneText = nullptr;
    Node* firstMilestoneCheckList = nullptr;
    Node* secondMilestoneCheckList = nullptr;
    Node* bonusAnimation = nullptr;
    Node* closeButton = nullptr;

  private:
    void Build(Node& root, const DailyGiftTables& tables);
    void ShowPanel(Node* panel);  // one of the three panels, or none
    void PlayFx(RewardType type);
    void StopSpin();

    PopupHost& host_;
    DailyGiftContext context_;
    DailyGift gift_;
    Subscription doubled_;
    BackKeyHandle back_;
    bool ticking_ = false;
};

// Registers the popup as "gift"; without tables (none loaded, or refused) it registers
// nothing and returns false, and the wheel stays closed.
bool RegisterDailyGiftPopup(PopupHost& host, const DailyGiftTables* tables,
                            DailyGiftContext context);

}  // namespace spades

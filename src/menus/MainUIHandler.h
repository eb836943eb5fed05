#pragma once
// The main menu hub, the one controller of the menu scene: the player's name, avatar, coins,
// crystals and stars along the top; the buttons that open the menu's popups on the popup host
// it owns (exactly one open at a time), with their badges; the terms consent, the tutorial
// hand-over, the star animation after a claimed campaign win, the flying prize effects, the
// seasonal snowman's timer, the quit panel and the back key. The menu scene's builder
// (app/MainMenuScene.cpp) makes it, registers the popups on its host and calls Start, which
// runs the start order. Reachable as MainUIHandler::_instance while its scene lives.
//
// The back key: a panel inside a popup (the weekly challenge's ticket panel, the event's
// exchange panel) and the open popup take it first, through their own handlers on the
// back-key stack; what reaches the hub finds none open, so it opens the quit panel, and with
// the quit panel open it quits.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "campaign/CampaignMenu.h"
#include "event/EventPanelController.h"
#include "features/DailyCourse.h"
#include "features/DailyCoursePopupController.h"
#include "features/DailyGiftPopup.h"
#include "features/WeeklyChallengePopupController.h"
#include "match/GameController.h"
#include "menus/MenuSettings.h"
#include "platform/DateTime.h"
#include "platform/FrameLoop.h"
#include "platform/KeyValueStore.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/services/Browser.h"
#include "profile/DataManager.h"
#include "records/SnowManRwType.h"
#include "shop/ShopPopupController.h"
#include "ui/BackKeyStack.h"
#include "ui/CurrencyMoving.h"
#include "ui/PopupHost.h"

namespace spades {

// The menu's popups, by the names they are registered under (the campaign's, the shop's, the
// daily course's, the gift wheel's, the weekly challenge's and the event's are with their
// features).
inline constexpr std::string_view kPlayerInfoPopup = "stats";
inline constexpr std::string_view kFreeMatchPopup = "play";  // a match of any mode

// A popup that a button of the hub opens.
struct HubPopup {
    std::string_view popup;
    std::string_view button;  // the hub's button
    bool refreshesBadges;     // the opener refreshes the badges first (EnableNotification)
};

// In the order the buttons read on the hub.
inline constexpr std::array<HubPopup, 8> kHubPopups = {{
    {kFreeMatchPopup, "QuickPlayButton", false},
    {kCampaignMapPopup, "CampaignButton", false},
    {kDailyCoursePopup, "DailyButton", false},
    {kDailyGiftPopup, "GiftButton", false},
    {kWeeklyChallengePopup, "WeeklyButton", true},
    {kShopPopup, "ShopButton", true},
    {kEventPopup, "EventButton", true},
    {kPlayerInfoPopup, "StatsButton", true},
}};

// What the hub needs from the application.
struct MenuContext {
    DataManager& data;
    KeyValueStore& store;
    const WallClock& clock;
    GameController& game;
    SceneManager& scenes;
    FrameLoop& loop;
    BackKeyStack& backKeys;
    DailyCourse& dailyCourse;
    Browser& browser;
    Random& random;  // the menu's own draws: the snowman's delay, the flying prizes' flights
    MenuSettings settings;
};

class MainUIHandler final : public Behaviour {
  public:
    static MainUIHandler* _instance;
    // The snowman's timer values that keep it away.
    static constexpr double kNever = 1e14;

    // Builds the hub under `ui`: the hub's own nodes, then the layer of the popups, then the
    // panels and effects over them.
    MainUIHandler(Node& ui, MenuContext context);
    ~MainUIHandler() override;
    MainUIHandler(const MainUIHandler&) = delete;
    MainUIHandler& operator=(const MainUIHandler&) = delete;

    PopupHost& Popups() { return popups_; }

    // The start order, once the popups are registered: the terms panel when not agreed, the
    // tutorial's invitation or its hand-over, then the event button, the badges and the texts;
    // after a match, the daily course's reset after a lost stage and the star animation.
    void Start();

    // Texts and pictures of the top bar; InitMenu runs all four.
    void SetCurrencyText();
    void SetStarText();
    void SetName();
    void SetAvatar();
    void InitMenu();
    // InitMenu a second from now (after a cloud profile was merged).
    void init();

    // Badges from the local keys: each of "NewItem", "UnlockNewItem" and "NewTicket" lights its
    // badge once and is cleared. The weekly badge also stays lit while a weekly prize waits.
    void EnableNotification();
    // The weekly badge while a weekly prize waits, the gift wheel's once it may be spun.
    void SetNofti();
    // The event button while the event runs, and after it until its final prize is taken.
    void InitNoelButton();
    // Schedules the snowman's next visit: at most 5 a day while the event runs, each a whole
    // 60 to 120 seconds from now; otherwise never.
    void EnableSnowMan();
    // The event's end as the cloud gives it: the snowman's schedule and the event button
    // follow it.
    void SetEventEndDate(DateTime end);
    // A snowman's visit ended (timed out or tapped away): it counts toward the day's five,
    // and the next one is scheduled.
    void SnowManGone();
    // The snowman's node, shown when a visit is due (the event dresses and runs it), and the
    // layer over the popups, where the event puts its prize panel.
    Node& SnowManNode() { return *snowMan_; }
    Node& Panels() { return panels_; }

    // Popup switching: opens the popup (closing the open one), refreshing the badges first
    // where the popup's table entry says so. A name never registered opens nothing.
    void Open(std::string_view popup);
    void EnableDailyCourse() { Open(kDailyCoursePopup); }
    void EnableWeeklyChallenge() { Open(kWeeklyChallengePopup); }
    void EnableNoelPopup() { Open(kEventPopup); }
    void EnableDailyGift() { Open(kDailyGiftPopup); }
    void EnablePlayerInfo() { Open(kPlayerInfoPopup); }
    void EnableShop() { Open(kShopPopup); }
    // A feature whose content was refused keeps its button greyed, and the button does nothing.
    void EnableFeature(std::string_view button, bool open);
    // The level's popup, secret or not (campaign/CampaignMenu.h).
    void EnableCampaign(std::int32_t campaignID);

    // Every daily-course stage back to not won, stored (after a lost stage).
    void ResetDailyCourseData() { ctx_.dailyCourse.ResetDailyCourseData(); }
    void PlayStarAnimation();
    // The flying prizes, towards their counters.
    void ClaimCoinRewardFx();
    void ClaimCrystalRewardFx();
    // Also lights the weekly challenge's badge ("NewTicket").
    void ClaimTicketRewardFx();
    // The item's picture: an avatar's portrait, else a card design's or a board's icon.
    void ClaimItemFx(std::int32_t itemID);
    void ClaimChipFx(SnowManRwType type);
    // The notice that no video is ready.
    void PlayErrorAnim();

    // The store page, and marks the game rated.
    void RateMe();
    void GoToStore();
    // The panel asking for a newer version (the operators' forced update), over the menu.
    void ShowUpdatePanel(bool show);
    // Only with the toggle on: the panel goes and the consent is stored.
    void AgreedTermOfSerVice();
    void QuitGame();
    void BackButtonAndroid();
    // Marks the tutorial done and plays its completion, hidden 6 seconds later.
    void CompleteTutotial();

    // The snowman's timer.
    void Update() override;

    std::optional<DateTime> endEventDate;  // none until the cloud gives it
    double startTime = kNever;             // app seconds
    double delayTime = kNever;
    std::int32_t count = 0;  // snowman visits used up today

  private:
    void BuildTopBar(Node& hub);
    void BuildButtons(Node& hub);
    void BuildTutorialPanel(Node& hub);
    void BuildConsentPanel(Node& panels);
    void BuildUpdatePanel(Node& panels);
    void BuildQuitPanel(Node& panels);
    void BuildEffects(Node& panels);
    // `count` flying icons of `picture` from the middle of the screen to `target`.
    std::vector<Node*> FlyingIcons(Node& panels, std::string_view name, std::string picture,
                                   Vec2 size, Node& target, int count);
    void ShowWeeklyBadge();
    Routine StarAnimation();
    Node& Find(std::string_view name);

    MenuContext ctx_;
    Node& hub_;
    PopupHost popups_;
    Node& panels_;
    BackKeyHandle backDefault_;
    std::vector<Subscription> subscriptions_;
    std::vector<std::unique_ptr<CurrencyMoving>> flights_;

    Node* nameText_ = nullptr;
    Node* goldText_ = nullptr;
    Node* crystalText_ = nullptr;
    Node* starText_ = nullptr;
    Node* avatar_ = nullptr;
    Node* starIcon_ = nullptr;
    Node* luckyWheelNofti_ = nullptr;
    Node* weeklyChallengeNofti_ = nullptr;
    Node* shopNofti_ = nullptr;
    Node* profileNofti_ = nullptr;
    Node* noelButton_ = nullptr;
    Node* snowMan_ = nullptr;
    Node* tutorialPanel_ = nullptr;
    Node* tutorialText_ = nullptr;
    Node* termOfSerVicePanel_ = nullptr;
    Node* termOfServiceToggle_ = nullptr;
    Node* quitGamePanel_ = nullptr;
    Node* updatePanel_ = nullptr;
    Node* starBurst_ = nullptr;
    Node* internetError_ = nullptr;
    Node* itemFx_ = nullptr;
    std::vector<Node*> coinFXList_, crystalFXList_, ticketFXList_, chipFxList_;
    bool newTicket_ = false;  // the last refresh found "NewTicket"
    RoutineId errorHide_ = 0;
    RoutineId itemHide_ = 0;
};

}  // namespace spades

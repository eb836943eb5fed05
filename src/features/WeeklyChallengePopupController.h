#pragma once
// The weekly challenge popup of the menu ("weekly"): the week's countdown and its bar, the
// week's match (mode and rule lines, the target, the three computer players), the board's five
// best rows with the prize of each place, the prize of every place below, the player's own row
// with the live place and its prize, and then either the play part (the ticket rules and count,
// a video for a ticket, PLAY) or, in the weekly break and while a prize waits, the claim part
// (the final rank, the prize recorded for it, CLAIM). A tap on a prize icon shows what it holds.
//
// Until the cloud has answered with the week's board and its match, a notice stands in for the
// challenge and the popup asks again, every few seconds; it gives way as soon as both are
// there. PLAY without a
// ticket opens the ticket panel (the rules, and the video), which the back key closes first.
// The week is settled (features/WeeklyChallenge.h) when the popup is drawn after the week's
// end, also when the end comes while it is open. Registered on the menu's popup host as
// "weekly" (menus/MainUIHandler.h); what it reads and the texts it writes come from
// features/WeeklyChallengeView.h.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "campaign/OpponentFrames.h"
#include "features/MenuHooks.h"
#include "features/WeeklyChallenge.h"
#include "features/WeeklyChallengeView.h"
#include "match/GameController.h"
#include "online/BackendController.h"
#include "platform/FrameLoop.h"
#include "platform/SceneManager.h"
#include "profile/DataManager.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "ui/BackKeyStack.h"
#include "ui/PopupHost.h"

namespace spades {

inline constexpr std::string_view kWeeklyChallengePopup = "weekly";

// What the weekly popup needs from the application.
struct WeeklyChallengeContext {
    WeeklyChallenge& weekly;
    Leaderboards& boards;
    BackendController& backend;  // asks for the board (and what is missing) and says it came
    DataManager& data;
    GameController& game;
    SceneManager& scenes;
    FrameLoop& loop;
    BackKeyStack& backKeys;
    const WallClock& clock;
    AnalyticsManager& analytics;
    AdsManager& ads;
    MenuHooks hooks;
};

class WeeklyChallengePopupController final : public PopupController, public Behaviour {
  public:
    WeeklyChallengePopupController(Node& root, PopupHost& host, WeeklyChallengeContext context);
    ~WeeklyChallengePopupController() override;
    WeeklyChallengePopupController(const WeeklyChallengePopupController&) = delete;
    WeeklyChallengePopupController& operator=(const WeeklyChallengePopupController&) = delete;

    void OnOpen() override;
    void OnClose() override;
    // While open: the countdown, a turn of the week (its end, the break's start and end), the
    // player's place as the cloud's answers move it, the challenge once the notice may go.
    void Update() override;

    // The challenge, or the notice while the board or the week's match is missing.
    void init();
    // Settles the week if due and draws the challenge; asks for a fresh board.
    void SetUI();
    void SetLeaderBoard();
    void SetRewardIcon();
    void SetPlayerReward();
    void SetRewardPanel();
    // Index 1 to 6: the prize of places 1 to 5, and of every place below.
    void SetToolTipReward(int index);
    void SetPlayerToolTips();
    void SetProgressBar();
    void SetTicketText();
    void SetModeText(GameMode mode);
    // PLAY: the week's match with a ticket, else the ticket panel.
    void Challenge();
    void ClaimReward();
    // The video worth a ticket (`value` is not used), or the hub's notice that none is ready.
    void WatchAdsForTicket(int value);
    void CloseTicketPanel();

    Node* modeText = nullptr;
    Node* rankText = nullptr;  // the recorded rank
    Node* ruleText = nullptr;
    Node* targetText = nullptr;
    Node* ticketText = nullptr;
    Node* timeProgressBar = nullptr;
    Node* timeCaption = nullptr;  // what the countdown counts to
    Node* timeCountdownText = nullptr;
    Node* mainPanel = nullptr;
    Node* connectionPanel = nullptr;
    Node* buyTicketPanel = nullptr;
    NodeTrio bot{};              // frames; children: avatar (1), name (2)
    NodeTrio botDifficultBar{};  // five segments each
    Node* playPanel = nullptr;
    Node* claimPanel = nullptr;
    Node* claimButton = nullptr;
    Node* claimText = nullptr;       // what the claim part has for the player
    Node* rewardPanel = nullptr;     // the recorded prize: crystal (0), coin (1), item (2)
    Node* finalRankPanel = nullptr;  // the recorded rank: plain mark (0) or medal (1)
    Node* tooltipReward = nullptr;   // its "window": title (0), then parts as rewardPanel's
    // Rows best first: name (0), score (1), medal (2), prize icon (3), prize amount (4).
    std::array<Node*, 5> leaderBoardCells{};
    // The prize icons of places 1 to 5 and of every place below; the amount text beside each.
    std::array<Node*, 6> rewardIconList{};
    std::array<Node*, 6> rewardAmountList{};
    // The player's row: name (0), score (1), prize amount (2), prize icon (3), medal (4), rank
    // number (5).
    Node* currentIndexLeaderBoard = nullptr;
    LevelProfile data;

  private:
    void Build(Node& root);
    void BuildChallenge(Node& main);
    void BuildBoard(Node& main);
    void BuildParts(Node& main);
    void BuildTicketPanel(Node& root);
    void BuildTooltip(Node& root);
    void ShowPrize(Node& icon, Node& amount, const PrizeShown& shown);
    void ShowPrizeParts(Node& parts, const WeekleChallengeReward& prize);
    // Asks the cloud again for what the challenge still lacks (again every few seconds while
    // the notice shows).
    void AskAgain();

    PopupHost& host_;
    WeeklyChallengeContext ctx_;
    bool ticking_ = false;
    double askedAt_ = 0;  // loop seconds
    WeeklyChallenge::Part part_ = WeeklyChallenge::Part::Play;
    // What the last SetUI found: the week's end passed (and not settled), the break running.
    bool endPassed_ = false;
    bool inBreak_ = false;
    // The place and score the player's row shows.
    std::int32_t shownRank_ = 0;
    std::int32_t shownScore_ = 0;
    BackKeyHandle ticketBack_;
    BackKeyHandle tooltipBack_;
    std::array<Subscription, 2> subscriptions_;
};

void RegisterWeeklyPopup(PopupHost& host, WeeklyChallengeContext context);

}  // namespace spades

#pragma once
// The seasonal event popup of the menu, "event": the countdown on the event clock with its
// bar, the top five of the event leaderboard with the player's own row, the first prize, and
// then either the play part (the event's three computer players and the play button with its
// entry fee) while the event runs, or the claim part (the final rank and its prize) once it
// has ended; without an end date or a leaderboard answer, a connection notice instead. A
// second tab holds the chip exchange, whose back key returns to the event tab. Tapping a
// row's prize picture shows that prize in the tooltip panel.
//
// Refreshes the leaderboard each time it opens; the rows follow the answer when it comes (and
// a notice shown for want of one gives way to the event then).
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "campaign/OpponentFrames.h"
#include "event/EventLooks.h"
#include "event/ExchangeItemCell.h"
#include "event/NoelEvent.h"
#include "features/MenuHooks.h"
#include "match/GameController.h"
#include "online/BackendController.h"
#include "platform/FrameLoop.h"
#include "platform/SceneManager.h"
#include "services/AdsManager.h"
#include "ui/BackKeyStack.h"
#include "ui/PopupHost.h"

namespace spades {

inline constexpr std::string_view kEventPopup = "event";

// What the event's screens need from the application.
struct EventContext {
    DataManager& data;
    KeyValueStore& store;
    const WallClock& clock;
    const RemoteValues& remote;
    const Leaderboards& boards;
    // Asks the cloud for the event leaderboard and the player's place; each answer that comes
    // is announced on `boardRead`.
    std::function<void()> refreshBoard;
    EventChannel<EventBoardRead>& boardRead;
    GameController& game;
    SceneManager& scenes;
    FrameLoop& loop;
    Random& random;  // the snowman's moments, places and prizes
    AnalyticsManager& analytics;
    AdsManager& ads;
    BackKeyStack& backKeys;
    MenuHooks hooks;
};

// The six pictures of a prize (three items, crystals, tickets, coins), each with its
// "amount" text below; the ones a prize holds stand side by side in the middle.
struct PrizeSlots {
    std::array<Node*, 6> slot{};
    float spacing = 0;
};

class EventPanelController final : public PopupController, public Behaviour {
  public:
    EventPanelController(Node& root, PopupHost& host, const EventTables& tables,
                         EventContext context);
    ~EventPanelController() override;
    EventPanelController(const EventPanelController&) = delete;
    EventPanelController& operator=(const EventPanelController&) = delete;

    void OnOpen() override { Init(); }
    void OnClose() override;
    // The countdown, each frame while open.
    void Update() override { SetProgressBar(); }

    NoelEvent& Event() { return event_; }

    void Init();
    // Shows the event and asks for a fresh leaderboard.
    void SetUI();
    void SetLeaderBoard();
    void SetProgressBar();
    void PlayEvent();
    void ClaimReward();
    void SetTooltipReward(std::size_t index);
    void SetPlayerToolTips();
    void InitExchangeTab();
    void SetExchangeCurrency();
    void UpdateExchangeItem();
    // The event tab again (the exchange tab's back key).
    void ShowEventTab();

    const EventLooks looks;
    Node* mainContent = nullptr;
    Node* connectionProblem = nullptr;
    Node* countdownText = nullptr;
    Node* progressBar = nullptr;
    std::array<Node*, 5> leaderBoardCells{};  // each: "badge" (with "number"), "name", "score"
    Node* playerRow = nullptr;                // also "rankText" and "prize"
    PrizeSlots firstPrize;
    NodeTrio bot{};
    NodeTrio botDifficultBar{};
    Node* playPart = nullptr;
    Node* playButton = nullptr;
    Node* claimPart = nullptr;
    Node* finalBadge = nullptr;
    Node* finalRankText = nullptr;
    PrizeSlots claimContents;
    Node* claimButton = nullptr;
    Node* tooltipPanel = nullptr;
    PrizeSlots tooltip;
    Node* exchangeTab = nullptr;
    Node* exchangeHolder = nullptr;
    Node* redChipText = nullptr;
    Node* blueChipText = nullptr;
    Node* greenChipText = nullptr;
    std::vector<std::unique_ptr<ExchangeItemCell>> cells;

  private:
    void Build(Node& root);
    void BuildEventTab(Node& root);
    void BuildExchangeTab(Node& root);
    // SetUI without the question: what an answer shows.
    void ShowEvent();
    void ShowPrize(const PrizeSlots& slots, const EventReward& prize) const;
    void ShowRank(Node& badge, std::int32_t rank) const;
    void ShowTooltip(bool shown);
    void ShowExchangeTab();
    void AskForBoard();
    // An answer to the question came.
    void BoardRead();

    PopupHost& host_;
    EventContext context_;
    NoelEvent event_;
    std::array<Node*, 2> tabButtons_{};
    BackKeyHandle tooltipBack_;
    BackKeyHandle exchangeBack_;
    Subscription boardRead_;
    bool ticking_ = false;
    bool noData_ = false;  // the connection notice stands in for the event
};

// Registers the event popup (its exchange tab and prize tooltip inside it) as "event"; without
// tables (none loaded, or refused) it registers nothing and returns false, and the event stays
// closed.
bool RegisterEventPopups(PopupHost& host, const EventTables* tables, EventContext context);

}  // namespace spades

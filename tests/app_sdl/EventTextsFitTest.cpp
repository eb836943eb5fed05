// Every text of the seasonal event's screens, painted with the game's fonts, fits its box and
// meets no other: the event popup running and ended (the widest names, scores, ranks and
// countdown), its tooltip and exchange, the snowman on the hub and its prize panel, and the
// event match's result panels. With SPADES_EVENT_SHOTS naming a folder, each screen is also
// written there as a PNG at 540x960 and 1080x2340, to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/sdl/SdlClient.h"
#include "app_sdl/TextsFit.h"
#include "event/EventWorld.h"
#include "event/NoelEvent.h"
#include "support/TableWorld.h"

namespace spades {
namespace {

using namespace std::chrono;

ItemCatalogues ShippedCatalogues() {
    return LoadCatalogues(std::string(SPADES_ASSET_DIR) + "/catalog");
}

// A function that returns a value cannot use ASSERT, so a failed load is recorded as a failure and
// empty tables are returned in place of reading an empty optional.
EventTables ShippedTables() {
    const auto t =
        LoadEventTables(std::string(SPADES_ASSET_DIR) + "/event.json", ShippedCatalogues());
    EXPECT_TRUE(t);
    return t ? *t : EventTables{};
}

class EventTextsFit : public testing::TextsFitTest {
  protected:
    // The screen as a player sees it, when asked for.
    static void Shot(SceneManager& scenes, const std::string& name) {
        // Without the variable this does nothing, so an ordinary run writes no files.
        const char* dir = std::getenv("SPADES_EVENT_SHOTS");
        if (!dir) return;
        for (const auto& [width, height] : {std::pair{540, 960}, {1080, 2340}}) {
            // Each size gets its own client, and the size goes into the name, as in
            // event_running_540x960.png.
            SdlClient client(scenes, {width, height, true, "Spades"});
            const auto file = std::filesystem::path(dir) / (name + "_" + std::to_string(width) +
                                                            "x" + std::to_string(height) + ".png");
            EXPECT_TRUE(client.SaveScreenshot(file)) << file;
        }
    }
};

// Five names as long as the player's own, ID888888880 to ID888888884, with five-digit scores.
std::vector<PlayerWeeklyHighScore> WidestBoard() {
    std::vector<PlayerWeeklyHighScore> rows;
    for (int i = 0; i < 5; ++i)
        rows.push_back({"ID88888888" + std::to_string(i), 99990 + i});
    return rows;
}

// The shipped catalogue and tables with a wide player name. The coins are set before a test opens
// the popup.
struct ShippedEvent : test::EventWorld {
    ShippedEvent() : EventWorld(ShippedCatalogues(), ShippedTables()) {
        data->data.playerName = "ID888888888";
        data->data.coin = 5000;
    }
};

TEST_F(EventTextsFit, ThePopupRunningAndEnded) {
    ShippedEvent w;
    // Two digits in each part put the countdown at its full width.
    w.EndIn(days(88) + hours(23) + minutes(58) + seconds(58));
    w.OpenEvent();
    w.AnswerBoard(WidestBoard(), 99, 99999);
    ASSERT_TRUE(w.ShownInEvent("EventPlayButton"));
    Expect(*w.Popups().Root(kEventPopup));
    Shot(w.scenes, "event_running");

    // Rank 2 falls within the five rows of the board and rank 99 far outside it. The end date
    // moves into the past first, then the popup is closed and reopened, so that it is built for an
    // ended event and waits for a new board answer.
    for (const std::int32_t rank : {2, 99}) {
        w.EndIn(-hours(1));
        w.Tap("EventClose");
        w.Tap("EventButton");
        w.AnswerBoard(WidestBoard(), rank, 99999);
        ASSERT_TRUE(w.ShownInEvent("EventClaimButton"));
        Expect(*w.Popups().Root(kEventPopup));
        if (rank == 2) Shot(w.scenes, "event_ended");
    }
    // The popup still stands as the last round left it, so this claim is made with rank 99.
    w.Tap("EventClaimButton");
    Expect(*w.Popups().Root(kEventPopup));
    Shot(w.scenes, "event_claimed");
}

TEST_F(EventTextsFit, EveryPrizeInTheTooltipAndTheNoticeWithoutData) {
    ShippedEvent w;
    w.OpenEvent();
    w.AnswerBoard(WidestBoard(), 7, 12);
    // Setting the tooltip directly reaches each prize without depending on where its icon lies.
    for (std::size_t prize = 0; prize < kEventPrizes; ++prize) {
        w.Panel().SetTooltipReward(prize);
        // Its window covers what lies under it.
        Expect(*w.Panel().tooltipPanel);
        if (prize == 0) Shot(w.scenes, "event_tooltip");
    }
    w.Back();
    // An event without an end date makes the reopened popup show connectionProblem.
    w.remote.endEventDate.reset();
    w.Tap("EventClose");
    w.Tap("EventButton");
    ASSERT_TRUE(w.ShownInEvent("connectionProblem"));
    Expect(*w.Popups().Root(kEventPopup));
}

TEST_F(EventTextsFit, TheExchangeWithOffersOwnedInUseAndOpen) {
    ShippedEvent w;
    PlayerData& p = w.data->data;
    p.redChip = 999999;
    p.blueChip = 999999;
    p.greenChip = 999999;
    w.OpenEvent();
    w.AnswerBoard({}, 99, 0);
    w.Tap("ExchangeTabButton");
    Expect(*w.Popups().Root(kEventPopup));
    // Item 0 ends up in use and item 5 merely owned, while the others stay on offer, so one tab
    // shows the three looks together. The chips must still be plentiful here, as the exchanges are
    // paid from them.
    w.Panel().Event().ExchangeItem(w.tables.listItem[0]);
    w.Panel().Event().UseItem(w.tables.listItem[0]);
    w.Panel().Event().ExchangeItem(w.tables.listItem[5]);
    p.redChip = 12;
    p.blueChip = 3;
    p.greenChip = 9;
    // The exchanges and chip counts were changed behind the tab's back, so it has to be filled
    // again before it is measured.
    w.Panel().InitExchangeTab();
    Expect(*w.Popups().Root(kEventPopup));
    Shot(w.scenes, "event_exchange");
}

TEST_F(EventTextsFit, TheSnowmanAndEveryPrizeOfItsPanel) {
    ShippedEvent w;
    w.OpenMenu();
    w.hub->SetEventEndDate(*w.remote.endEventDate);
    // With no delay left, the short wait below is enough for the snowman to appear.
    w.hub->delayTime = 0;
    w.Wait(0.1);
    ASSERT_TRUE(w.Shown("snowMan"));
    Shot(w.scenes, "snowman");
    // The panel opens after three taps.
    for (int tap = 0; tap < 3; ++tap)
        w.Tap("snowMan");
    ASSERT_TRUE(w.Shown("snowManPanel"));
    w.Wait(0.5);
    for (std::size_t prize = 0; prize < w.tables.rewardList.size(); ++prize) {
        // Writing the index in place of drawing a prize covers the whole list, single and doubled.
        // SetRewardIcon must follow each change, since it is what puts the chosen prize on the
        // panel.
        w.snow->Rules().indexOfReward = static_cast<std::int32_t>(prize);
        for (const bool doubled : {false, true}) {
            w.snow->Rules().watchedAds = doubled;
            w.snow->SetRewardIcon();
            Expect(w.N("snowManPanel"));
        }
    }
    // The loop ends on the last prize doubled, so the picture's prize is chosen again.
    w.snow->Rules().indexOfReward = 3;
    w.snow->Rules().watchedAds = false;
    w.snow->SetRewardIcon();
    Shot(w.scenes, "snowman_prize");
}

TEST_F(EventTextsFit, TheEventMatchsResultPanels) {
    struct Case {
        const char* name;
        std::array<std::int32_t, 4> points;
    };
    // In the first case 145 stands alone at the top; in the second, players 0 and 2 tie at 90.
    for (const Case c : {Case{"event_result_win", {145, 100, 20, 10}},
                         Case{"event_result_draw", {90, 40, 90, 10}}}) {
        // A new table for each case keeps the first result from leaking into the second.
        test::TableWorld w(4);
        w.UseProfile();
        const EventTables tables = test::SmallEventTables();
        const Leaderboards boards;
        // The event object is needed only to mark the match as an event match, so it lives for
        // this one statement. The mark is set before the table opens.
        NoelEvent(tables, *w.data, w.store, w.profileWorld.clock, w.remote, boards)
            .SetUpMatch(w.game.kind);
        w.Open(GameMode::flashMode);
        w.Deal();
        w.game.teamPoint = c.points;
        // The points are written both to the team totals and to the players, so the two agree on
        // the panel.
        for (int i = 0; i < 4; ++i)
            w.game.Player(i).point = c.points[static_cast<std::size_t>(i)];
        w.game.gameOver = true;
        w.Table().SetDeadPanel();
        Node* panel = w.ResultPanelShown();
        ASSERT_NE(panel, nullptr) << c.name;
        Expect(*panel);
        Shot(w.scenes, c.name);
    }
}

}  // namespace
}  // namespace spades

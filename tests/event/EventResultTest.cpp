// The end of an event match as the event opens it, through the table's scene tree: a win by
// 45 points pays two chips of each colour, four after the watched video, and a top score
// shared with a computer player opens the draw panel, which pays the draw coins; each raises
// the event score on the leaderboard.
#include <gtest/gtest.h>

#include "event/EventWorld.h"
#include "event/NoelEvent.h"
#include "support/TableWorld.h"

namespace spades {
namespace {

using test::TableWorld;

// The event's match, opened as the event popup opens it, ended on these scores.
struct EventTable : TableWorld {
    EventTable() : TableWorld(4) {
        UseProfile();
        NoelEvent(tables, *data, store, profileWorld.clock, remote, boards).SetUpMatch(game.kind);
        Open(GameMode::flashMode);
        Deal();
    }
    Node& End(std::array<std::int32_t, 4> points) {
        game.teamPoint = points;
        for (int i = 0; i < 4; ++i)
            game.Player(i).point = points[static_cast<std::size_t>(i)];
        game.gameOver = true;
        Table().SetDeadPanel();
        Node* panel = ResultPanelShown();
        if (!panel) ADD_FAILURE() << "no result panel";
        return panel ? *panel : fallback;
    }
    std::string Line(Node& panel, std::string_view name) {
        Node* amount = panel.Find(name);
        return amount && amount->parent()->active() ? amount->Text() : "hidden";
    }
    std::array<std::int32_t, 3> Chips() const {
        return {data->data.redChip, data->data.blueChip, data->data.greenChip};
    }

    EventTables tables = test::SmallEventTables();
    Leaderboards boards;
};

TEST(EventResult, AWinByFortyFivePaysTwoChipsOfEachColour) {
    EventTable w;
    ASSERT_TRUE(w.game.kind.isEvent);
    EXPECT_EQ(w.game.kind.eventProfile.currencyReward_1, 0) << "no chips before the win";
    Node& panel = w.End({145, 100, 20, 10});
    EXPECT_EQ(panel.name, "winSoloPanel");
    for (const char* chip : {"redChip", "blueChip", "greenChip"})
        EXPECT_EQ(w.Line(panel, chip), "2") << chip;
    EXPECT_EQ(panel.Find("targetPointText")->Text(), "Round 3/3");
    w.Tap(*panel.Find("homeButton"));
    EXPECT_EQ(w.Chips(), (std::array<std::int32_t, 3>{2, 2, 2}));
    EXPECT_EQ(Read(w.store, StateKeys::NoelHighScore), 3);
    ASSERT_EQ(w.scores.event.size(), 1u);
    EXPECT_EQ(w.scores.event[0].second, 3);
}

TEST(EventResult, AWatchedVideoDoublesTheChipsToFourOfEach) {
    EventTable w;
    w.fakes.video.loaded = true;
    Node& panel = w.End({145, 100, 20, 10});
    w.Tap(*panel.Find("x2RewardButton"));
    w.fakes.video.Report(VideoEvent::Rewarded);
    w.fakes.video.Report(VideoEvent::Closed);
    w.Advance(0);
    for (const char* chip : {"redChip", "blueChip", "greenChip"})
        EXPECT_EQ(w.Line(panel, chip), "4") << chip;
    w.Tap(*panel.Find("homeButton"));
    EXPECT_EQ(w.Chips(), (std::array<std::int32_t, 3>{4, 4, 4}));
}

TEST(EventResult, ASharedTopScoreOpensTheDrawPanelAndPaysTheDrawCoins) {
    EventTable w;
    const std::int32_t coins = w.data->data.coin;
    Node& panel = w.End({90, 40, 90, 10});
    EXPECT_EQ(panel.name, "drawPanel");
    EXPECT_EQ(w.Line(panel, "rewardGoldText"), "150");
    EXPECT_EQ(w.Line(panel, "redChip"), "hidden");
    w.Tap(*panel.Find("homeButton"));
    EXPECT_EQ(w.data->data.coin, coins + 150);
    EXPECT_EQ(w.Chips(), (std::array<std::int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(Read(w.store, StateKeys::NoelHighScore), 1);
}

}  // namespace
}  // namespace spades

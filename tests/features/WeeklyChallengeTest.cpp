// The weekly challenge's records: the prize table and match from the cloud, the live rank and
// the prize recorded for it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "features/WeeklyChallenge.h"
#include "profile/ProfileWorld.h"
#include "profile/StateKeys.h"

namespace spades {
namespace {

using namespace test;
using ::testing::ElementsAre;

// The cloud record of the week's prizes; out of order on purpose. Row "Top1" pays 300 coins
// and 3 crystals; the rows of odd n pay an item too.
Json PrizeRecord() {
    Json snapshot = Json::object();
    int n = 1;
    for (const char* row : {"Top5+", "Top3", "Top1", "Top2", "Top5", "Top4"}) {
        snapshot[row] = {{"Coin", 100 * n}, {"Crystal", n}};
        if (n % 2 == 1) snapshot[row]["Item"] = 20;
        ++n;
    }
    return snapshot;
}

class Weekly : public ::testing::Test {
  protected:
    void SetUp() override {
        world.StoreReturningPlayer(SampleProfile());
        dm = world.Make();
        weekly = std::make_unique<WeeklyChallenge>(*dm, world.store, boards, world.clock);
    }
    // A week running with no prize pending.
    void RunningWeek() {
        world.store.SetText("WeeklyLockTime", "2024-03-24 00:00:00");
        world.store.SetText("WeeklyClaimed", "true");
    }

    ProfileWorld world;
    std::unique_ptr<DataManager> dm;
    Leaderboards boards;
    std::unique_ptr<WeeklyChallenge> weekly;
};

TEST_F(Weekly, PrizeTableHasSixRowsInRankOrderHoweverOftenItIsRead) {
    weekly->SetChallengeReward(PrizeRecord());
    weekly->SetChallengeReward(PrizeRecord());
    const auto& rows = weekly->state.rewardList;
    std::vector<std::int32_t> coins, counts;
    for (const auto& row : rows) {
        coins.push_back(row.coinReward);
        counts.push_back(row.rewardCount);
    }
    EXPECT_THAT(coins, ElementsAre(300, 400, 200, 600, 500, 100));
    EXPECT_THAT(counts, ElementsAre(3, 2, 2, 2, 3, 3));
    EXPECT_EQ(rows[0], (WeekleChallengeReward{300, 3, 20, 3}));

    // A damaged table is refused whole, with one line; the one read before stands.
    Json partial = PrizeRecord();
    partial.erase("Top2");
    LogCapture log;
    weekly->SetChallengeReward(partial);
    EXPECT_EQ(log.Lines().size(), 1u);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[1].coinReward, 400);
}

TEST_F(Weekly, RankRecordsItsPrizeOnlyWhileAWeekRunsWithoutOne) {
    struct Case {
        const char* lockTime;
        const char* claimed;
        bool records;
    };
    const Case cases[] = {{"2024-03-24 00:00:00", "true", true},
                          {"2024-03-24 00:00:00", "", false},
                          {"", "true", false},
                          {nullptr, "true", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lockTime ? c.lockTime : "-");
        ProfileWorld w;
        if (c.lockTime) w.store.SetText("WeeklyLockTime", c.lockTime);
        w.store.SetText("WeeklyClaimed", c.claimed);
        auto m = w.Make();
        Leaderboards b;
        WeeklyChallenge challenge(*m, w.store, b, w.clock);
        challenge.SetChallengeReward(PrizeRecord());
        challenge.SetPlayerLeaderBoardIndex(3, 1870);
        EXPECT_EQ(b.playerIndexInLeaderBoard, 3);
        EXPECT_EQ(m->data.weeklyChallengeHighScore, 1870);
        EXPECT_EQ(w.store.Has("PlayerIndex"), c.records);
        EXPECT_EQ(w.store.Has("WeeklyReward"), c.records);
        // A rank read counts no place and saves nothing: the final place counts once, when
        // the week is settled.
        EXPECT_FALSE(w.Saved().has_value());
    }
}

// The settlement of an ended week: the prize of the final rank pending, 5 tickets, and the
// final place counted, once.
TEST(WeeklySettlement, ThePrizeIsTheRowOfTheFinalRankAndTopPlacesAreCounted) {
    struct Case {
        std::int32_t rank;
        std::size_t row;
        int top1, top5;
    };
    const Case cases[] = {{1, 0, 1, 0}, {2, 1, 0, 1},  {5, 4, 0, 1},
                          {6, 5, 0, 0}, {99, 5, 0, 0}, {0, 5, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        ProfileWorld world;
        world.StoreReturningPlayer(SampleProfile());                   // a weekly high score of 7
        world.store.SetText("WeeklyLockTime", "2024-03-17 00:00:00");  // ended this morning
        world.store.SetText("WeeklyClaimed", "true");
        auto dm = world.Make();
        Leaderboards boards;
        WeeklyChallenge weekly(*dm, world.store, boards, world.clock);
        weekly.SetChallengeReward(PrizeRecord());
        boards.playerIndexInLeaderBoard = c.rank;
        const PlayerData before = dm->data;
        EXPECT_EQ(weekly.SetUI(), WeeklyChallenge::Part::Claim);
        EXPECT_EQ(weekly.SetUI(), WeeklyChallenge::Part::Claim);  // settled once
        EXPECT_EQ(Read<WeekleChallengeReward>(world.store, StateKeys::WeeklyReward),
                  weekly.state.rewardList[c.row]);
        EXPECT_EQ(world.store.GetInt("PlayerIndex"), c.rank);
        EXPECT_FALSE(weekly.claimed());
        EXPECT_EQ(dm->data.ticket, before.ticket + 5);
        EXPECT_EQ(dm->data.weeklyTop1Count, before.weeklyTop1Count + c.top1);
        EXPECT_EQ(dm->data.weeklyTop5Count, before.weeklyTop5Count + c.top5);
        EXPECT_EQ(world.Saved(), dm->data);
    }
}

TEST_F(Weekly, NoPrizeIsRecordedBeforeThePrizeTableArrives) {
    RunningWeek();
    LogCapture log;
    weekly->SetPlayerLeaderBoardIndex(1, 500);
    EXPECT_FALSE(world.store.Has("WeeklyReward"));
    EXPECT_FALSE(world.store.Has("PlayerIndex"));
    EXPECT_EQ(dm->data.weeklyTop1Count, SampleProfile().weeklyTop1Count);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], ::testing::HasSubstr("not recorded"));

    // The next rank reply, once the table is there, records the prize and the rank.
    weekly->SetChallengeReward(PrizeRecord());
    weekly->SetPlayerLeaderBoardIndex(1, 500);
    EXPECT_EQ(world.store.GetInt("PlayerIndex"), 1);
    EXPECT_EQ(Read<WeekleChallengeReward>(world.store, StateKeys::WeeklyReward),
              weekly->state.rewardList[0]);
    EXPECT_EQ(dm->data.weeklyTop1Count, SampleProfile().weeklyTop1Count);
}

TEST_F(Weekly, TheWeeksMatchIsReadFromItsText) {
    weekly->UpdateWeeklyChallengeData(ToJson(SampleLevel(5)).dump());
    EXPECT_EQ(weekly->state.data, SampleLevel(5));

    weekly->UpdateWeeklyChallengeData("{\"targetPoint\": 300}");
    ASSERT_TRUE(weekly->state.data);
    EXPECT_EQ(weekly->state.data->targetPoint, 300);
    EXPECT_EQ(weekly->state.data->mode, GameMode::ClassicSolo);

    weekly->UpdateWeeklyChallengeData("not json");
    EXPECT_EQ(weekly->state.weeklyChallengeData, "not json");
    EXPECT_EQ(weekly->state.data->targetPoint, 300);  // a damaged text keeps the last match
    EXPECT_EQ(world.Saved(), SampleProfile());
}

}  // namespace
}  // namespace spades

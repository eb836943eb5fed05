// The event's clock and counts: the countdown's text and bar, the prize of each rank, the
// event clock (universal time less five hours) against the end in any time zone, and the
// leaderboard reader against the recording cloud.
#include <gtest/gtest.h>

#include "event/EventBoard.h"
#include "event/EventWorld.h"
#include "event/NoelEvent.h"
#include "support/FakeCloud.h"

namespace spades {
namespace {

using namespace std::chrono;
using test::EventWorld;

TEST(NoelEvent, TheCountdownReadsDaysHoursMinutesSecondsAndItsBarTwentyOneDays) {
    struct Case {
        milliseconds left;
        const char* text;
        float fill;
    };
    for (const Case c : {Case{days(3) + hours(4) + minutes(5) + seconds(6), "3d:4h:5m:6s",
                              float((3 * 24 + 4 + 5 / 60.0 + 6 / 3600.0) / (21 * 24))},
                         Case{days(12) + hours(3), "12d:3h:0m:0s", float((12 * 24 + 3) / 504.0)},
                         Case{days(30), "30d:0h:0m:0s", 1.0f},
                         Case{milliseconds(999), "0d:0h:0m:0s", float(0.999 / (21 * 86400))},
                         Case{milliseconds(0), "0d:0h:0m:0s", 0.0f},
                         Case{milliseconds(-1), "Time To Claim", 0.0f}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NoelEvent::CountdownText(c.left), c.text);
        EXPECT_NEAR(NoelEvent::BarFill(c.left), c.fill, 1e-6);
    }
    EXPECT_NEAR(NoelEvent::BarFill(days(12) + hours(3)), 0.58f, 0.005f);
}

TEST(NoelEvent, RanksOneToFiveTakeTheirOwnPrizeAndEveryOtherRankTheSixth) {
    const std::vector<std::pair<std::int32_t, std::size_t>> cases = {
        {1, 0}, {2, 1}, {5, 4}, {6, 5}, {7, 5}, {99, 5}, {0, 5}, {-1, 5}};
    for (const auto& [rank, prize] : cases)
        EXPECT_EQ(NoelEvent::PrizeIndex(rank), prize) << rank;
}

TEST(NoelEvent, TheEventClockIsUniversalTimeLessFiveHoursInEveryZone) {
    // Local 10:00; the end stands at 04:30 on the event clock.
    struct Case {
        hours utcOffset;
        bool running;
    };
    // UTC+6: 04:00 UTC, 23:00 the day before on the event clock. UTC+0: 05:00 on it.
    // UTC-1: 11:00 UTC, 06:00 on the event clock.
    for (const Case c : {Case{hours(6), true}, Case{hours(0), false}, Case{hours(-1), false},
                         Case{hours(5), true}}) {
        SCOPED_TRACE(c.utcOffset.count());
        EventWorld w;
        w.Clock().Set(MakeDateTime(2024, 12, 20, 10, 0));
        w.Clock().SetUtcOffset(c.utcOffset);
        w.remote.endEventDate = MakeDateTime(2024, 12, 20, 4, 30);
        NoelEvent event(w.tables, *w.data, w.Store(), w.Clock(), w.remote, w.boards);
        EXPECT_EQ(event.Running(), c.running);
        EXPECT_EQ(event.State(), c.running ? EventState::Running : EventState::Ended);
    }
}

TEST(EventBoard, TheTopFiveLowestFirstAndThePlayersRankAmongEveryScore) {
    EventWorld w;
    test::FakeCloudDatabase cloud(w.fakes.replies);
    Leaderboards boards;
    boards.eventLeaderBoard = {{"old", 1}};
    int reads = 0;
    {
        EventBoard board(cloud, boards, w.Store(), *w.data);
        board.Refresh([&] { ++reads; });
        EXPECT_TRUE(boards.eventLeaderBoard.empty()) << "emptied at once";
        EXPECT_FALSE(boards.eventLeaderBoardArrived);
        ASSERT_EQ(cloud.calls.size(), 2u);
        const auto& top = cloud.calls[0];
        EXPECT_EQ(top.path, "NoelLeaderBoard");
        EXPECT_TRUE(top.query.orderByValue);
        EXPECT_EQ(top.query.limitToLast, 5);
        EXPECT_EQ(cloud.calls[1].query.startAt, Json(1));
        const std::string me = w.data->data.playerName;
        Json all = Json::object();
        for (const auto& [name, score] : {std::pair<std::string, int>{"a", 1},
                                          {"b", 3},
                                          {me, 4},
                                          {"c", 6},
                                          {"d", 7},
                                          {"e", 9},
                                          {"f", 12},
                                          {"g", 15}})
            all[name] = score;
        Json five = Json::object();
        for (const char* name : {"c", "d", "e", "f", "g"})
            five[name] = all[name];
        // The rank's answer comes first; then the top five's.
        cloud.AnswerValue(1, all);
        w.Frame();
        EXPECT_EQ(reads, 1);
        EXPECT_EQ(boards.playerIndex, 6) << "8 scores, the player's the third lowest";
        EXPECT_EQ(boards.playerHighScore, 4);
        EXPECT_EQ(Read(w.Store(), StateKeys::NoelHighScore), 4);
        cloud.AnswerValue(0, five);
        w.Frame();
        EXPECT_EQ(reads, 2);
        EXPECT_TRUE(boards.eventLeaderBoardArrived);
        ASSERT_EQ(boards.eventLeaderBoard.size(), 5u);
        EXPECT_EQ(boards.eventLeaderBoard.front().playerName, "c");
        EXPECT_EQ(boards.eventLeaderBoard.back().score, 15);

        // A player who is not listed; a board that fails leaves no rows and no answer.
        board.Refresh([&] { ++reads; });
        cloud.Fail(2);
        cloud.AnswerValue(3, Json{{"x", 2}});
        w.Frame();
        EXPECT_EQ(reads, 3);
        EXPECT_FALSE(boards.eventLeaderBoardArrived);
        EXPECT_TRUE(boards.eventLeaderBoard.empty());
        EXPECT_EQ(boards.playerIndex, 99);
        EXPECT_EQ(boards.playerHighScore, 0);
        board.Refresh([&] { ++reads; });
    }
    // Answers that come after the reader is gone change nothing.
    cloud.AnswerValue(4, Json{{"late", 40}});
    cloud.AnswerValue(5, Json{{"late", 40}});
    w.Frame();
    EXPECT_EQ(reads, 3);
    EXPECT_TRUE(boards.eventLeaderBoard.empty());
}

}  // namespace
}  // namespace spades

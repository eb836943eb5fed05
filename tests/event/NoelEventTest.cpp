// The event's clock and counts: the countdown's text and bar, the prize of each rank, the
// event clock (universal time less five hours) against the end in any time zone.
#include <gtest/gtest.h>

#include "event/EventWorld.h"
#include "event/NoelEvent.h"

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

}  // namespace
}  // namespace spades

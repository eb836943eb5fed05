#pragma once
// The clock every player of the weekly challenge and the seasonal event shares: universal time
// less 5 hours, whatever the device's own time zone. A challenge week ends at 00:00 on a Sunday
// of this clock; "WeeklyLockTime" holds that end, and the week's cloud nodes are named after
// its date (online/LeaderboardPaths.h).
#include <chrono>

#include "platform/DateTime.h"

namespace spades {

inline constexpr std::chrono::hours kChallengeClockBehindUtc{5};

inline DateTime ChallengeNow(const WallClock& clock) {
    return clock.UtcNow() - kChallengeClockBehindUtc;
}

// Day of the week of t, Sunday 0 to Saturday 6.
int WeekDay(DateTime t);

// The weekly break: a Sunday from 00:00 to 01:00, the hour after a week's end.
bool InWeeklyBreak(DateTime t);

// The next 00:00 of `day` (Sunday 0) after t: 1 to 7 days ahead, so on a Sunday it is the
// Sunday after.
DateTime GetNextWeekDay(DateTime t, int day = 0);

}  // namespace spades

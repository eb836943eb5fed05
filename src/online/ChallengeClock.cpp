/*
 * Does weekday arithmetic on a challenge-clock time that has already been shifted.
 */
#include "online/ChallengeClock.h"

namespace spades {

using namespace std::chrono;

int WeekDay(DateTime t) {
    return static_cast<int>(weekday(floor<days>(t)).c_encoding());
}

bool InWeeklyBreak(DateTime t) {
    return WeekDay(t) == 0 && t - floor<days>(t) <= hours(1);
}

DateTime GetNextWeekDay(DateTime t, int day) {
    int n = day - WeekDay(t);
    // From a Sunday, day 0 gives 0, raised to 7; day 3 stays 3.
    if (n <= 0) n += 7;
    return floor<days>(t) + days{n};
}

}  // namespace spades

#pragma once
// The clock every player of the weekly challenge and the seasonal event shares: universal time
// less 5 hours, whatever the device's own time zone.
#include <chrono>

#include "platform/DateTime.h"

namespace spades {

inline constexpr std::chrono::hours kChallengeClockBehindUtc{5};

inline DateTime ChallengeNow(const WallClock& clock) {
    return clock.UtcNow() - kChallengeClockBehindUtc;
}

}  // namespace spades

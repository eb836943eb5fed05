#pragma once
// The daily course's three stages, its prize and its lock, as the course's screens and the
// match read them. The stages' won flags, the prize and the lock's end are kept in the
// key-value state (features/DailyCourse.h).
#include <optional>
#include <vector>

#include "features/DailyCourseDraws.h"
#include "platform/DateTime.h"
#include "records/LevelProfile.h"

namespace spades {

struct DailyCourseState {
    std::vector<LevelProfile> dailyCourseDataList;  // the three stages
    std::optional<DateTime> dailyCourseDelayTime;   // end of the course lock; unset until read
    float dailyCourseLockTime = 0;  // hours locked after a lost or abandoned stage (configured)
    DailyCourseReward dailyCourseReward;  // today's prize
};

}  // namespace spades

#include "features/DailyCourse.h"

#include <algorithm>

#include "profile/StateKeys.h"

namespace spades {

void DailyCourse::GetDailyCourseCampaignData() {
    auto& stages = state.dailyCourseDataList;
    const std::size_t count = std::min(stages.size(), StateKeys::Level.size());
    if (store_.GetText(StateKeys::Level[1].name).empty()) {
        for (std::size_t i = 0; i < count; ++i)
            Write(store_, StateKeys::Level[i], stages[i].isPlayed);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            stages[i].isPlayed = Read(store_, StateKeys::Level[i]);
    }
    state.dailyCourseDelayTime = Read(store_, StateKeys::DailyCourseLockTime, clock_);
}

void DailyCourse::SaveDailyCourseCampaignData() {
    const auto& stages = state.dailyCourseDataList;
    const std::size_t count = std::min(stages.size(), StateKeys::Level.size());
    for (std::size_t i = 0; i < count; ++i)
        Write(store_, StateKeys::Level[i], stages[i].isPlayed);
    if (state.dailyCourseDelayTime)
        Write(store_, StateKeys::DailyCourseLockTime, *state.dailyCourseDelayTime);
}

void DailyCourse::LockAfterLoss() {
    state.dailyCourseDelayTime = HoursAfter(clock_.Now(), state.dailyCourseLockTime);
    SaveDailyCourseCampaignData();
}

}  // namespace spades

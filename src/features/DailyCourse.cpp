/*
 * Keeps the in-memory `state` and the key-value store in step, and decides when the course is
 * redrawn, locked or paid out. InitData comes first, since it fills the stages;
 * GetDailyCourseCampaignData then lays the separately stored stage flags and lock end over them.
 * StageWon and LockLeft answer from `state`, while Claimed reads the store directly, so
 * ClaimReward, which needs all three, depends on both having been loaded.
 */
#include "features/DailyCourse.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "profile/StateKeys.h"

namespace spades {

namespace {

// The stored form of the three stages.
struct StoredStages {
    std::vector<LevelProfile> t;
    static constexpr auto Fields() { return std::tuple{Field("t", &StoredStages::t)}; }
};

}  // namespace

// Midnight itself counts as the start of its day: 23:59 on the 4th gives 00:00 on the 5th, but
// 00:00 on the 5th gives 00:00 on the 6th.
DateTime NextLocalMidnight(DateTime t) {
    using namespace std::chrono;
    return DateTime(floor<days>(t) + days(1));
}

void DailyCourse::InitData(DailyCourseGenerator& draws) {
    const DateTime now = clock_.Now();
    const auto reset = Read(store_, StateKeys::DailyCourseResetTime, clock_);
    if (reset && now <= *reset) {
        auto stages = GetDailyCourseData();
        if (stages.size() == kCourseStages) {
            // With a stored end of the 10th and a clock now reading 15:00 on the 3rd, the end
            // becomes midnight on the 4th. The stages and prize are kept.
            if (*reset > NextLocalMidnight(now)) {
                spdlog::info("the clock went back; today's daily course now ends at midnight");
                Write(store_, StateKeys::DailyCourseResetTime, NextLocalMidnight(now));
            }
            state.dailyCourseReward = Read<DailyCourseReward>(store_, StateKeys::DailyCourseReward)
                                          .value_or(DailyCourseReward{});
            state.dailyCourseDataList = std::move(stages);
            return;
        }
        spdlog::warn("the stored daily course is not three stages; a new one is drawn");
    }
    Write(store_, StateKeys::DailyCourseResetTime, NextLocalMidnight(now));
    state.dailyCourseDataList = draws.GenerateDailyCourseData();
    // The claim and the stage flags live under keys of their own, so a new draw must clear them
    // too. Otherwise yesterday's claim would block today's, and GetDailyCourseCampaignData would
    // copy yesterday's wins onto the new stages.
    SetFlag(store_, StateKeys::claimed, false);
    state.dailyCourseReward = draws.RandomReward();
    for (const BoolTextKey key : StateKeys::Level)
        Write(store_, key, false);
    Write(store_, StateKeys::DailyCourseReward, state.dailyCourseReward);
    SaveDailyCourseData(state.dailyCourseDataList);
}

void DailyCourse::SaveDailyCourseData(const std::vector<LevelProfile>& stages) {
    Write(store_, StateKeys::DailyCourseData, StoredStages{stages});
}

std::vector<LevelProfile> DailyCourse::GetDailyCourseData() const {
    return Read<StoredStages>(store_, StateKeys::DailyCourseData).value_or(StoredStages{}).t;
}

void DailyCourse::GetDailyCourseCampaignData() {
    auto& stages = state.dailyCourseDataList;
    const std::size_t count = std::min(stages.size(), StateKeys::Level.size());
    // One flag stands for the whole set, since the flags are written together. A stored "False" is
    // still text, so only a store without flags takes this branch.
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
    // An unset lock leaves the stored one alone instead of erasing it.
    if (state.dailyCourseDelayTime)
        Write(store_, StateKeys::DailyCourseLockTime, *state.dailyCourseDelayTime);
}

void DailyCourse::LockAfterLoss() {
    state.dailyCourseDelayTime = HoursAfter(clock_.Now(), state.dailyCourseLockTime);
    SaveDailyCourseCampaignData();
}

void DailyCourse::ResetDailyCourseData() {
    for (LevelProfile& stage : state.dailyCourseDataList)
        stage.isPlayed = false;
    SaveDailyCourseCampaignData();
}

std::chrono::milliseconds DailyCourse::LockLeft() {
    // A reference, so bringing the end back below changes `state` as well as the store. A claim
    // lock ending on the 10th, read at 15:00 on the 3rd, is cut to the coming midnight and 9 hours
    // are returned.
    auto& end = state.dailyCourseDelayTime;
    if (!end) return {};
    const DateTime now = clock_.Now();
    // A claim locks until midnight, a loss for the lock's length.
    const DateTime latest =
        Claimed() ? NextLocalMidnight(now) : HoursAfter(now, state.dailyCourseLockTime);
    if (*end > latest) {
        spdlog::info("the clock went back; the daily course's lock is brought back with it");
        end = latest;
        Write(store_, StateKeys::DailyCourseLockTime, latest);
    }
    return std::max(std::chrono::milliseconds(0), *end - now);
}

bool DailyCourse::Claimed() const {
    return IsSet(store_, StateKeys::claimed);
}

bool DailyCourse::StageWon(std::size_t index) const {
    const auto& stages = state.dailyCourseDataList;
    return index < stages.size() && stages[index].isPlayed;
}

bool DailyCourse::ClaimReward(DataManager& data) {
    bool won = false;
    for (std::size_t i = 0; i < state.dailyCourseDataList.size(); ++i)
        won = won || StageWon(i);
    // Locked may itself shorten and store the lock's end, even when the claim is then refused.
    if (!won || Claimed() || Locked()) return false;
    const DailyCourseReward& prize = state.dailyCourseReward;
    if (prize.coinReward != 0) data.AddGold(prize.coinReward);
    if (prize.cashReward != 0) data.AddCrystal(prize.cashReward);
    if (prize.ticketReward != 0) data.AddTicket(prize.ticketReward);
    AddClamped(data.data.dailyCourseCount, 1);
    // The lock and the claimed flag belong together: without the flag, LockLeft would measure this
    // end against the loss lock's length and could cut it short of midnight.
    Write(store_, StateKeys::DailyCourseLockTime, NextLocalMidnight(clock_.Now()));
    SetFlag(store_, StateKeys::claimed, true);
    // Brings the lock end just stored into `state`, where LockLeft looks for it.
    GetDailyCourseCampaignData();
    data.Save();
    return true;
}

}  // namespace spades

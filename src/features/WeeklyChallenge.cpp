#include "features/WeeklyChallenge.h"

#include <array>

#include <spdlog/spdlog.h>

#include "online/ChallengeClock.h"
#include "online/RemoteValues.h"
#include "profile/StateKeys.h"

namespace spades {

namespace {
constexpr std::size_t kPrizeRows = 6;  // ranks 1 to 5, then everyone below
}  // namespace

WeeklyChallenge::WeeklyChallenge(DataManager& profile, KeyValueStore& store,
                                 Leaderboards& leaderboards, const WallClock& clock)
    : profile_(profile), store_(store), leaderboards_(leaderboards), clock_(clock) {
    newPlayer_ = profile_.events.newPlayer.Subscribe([this](const NewPlayer&) { InitialData(); });
}

void WeeklyChallenge::InitialData() {
    SetFlag(store_, StateKeys::WeeklyClaimed, true);
    NewWeeklyLockTime();
}

void WeeklyChallenge::NewWeeklyLockTime() {
    Write(store_, StateKeys::WeeklyLockTime, GetNextWeekDay(ChallengeNow(clock_)));
    profile_.data.weeklyChallengeHighScore = 0;
    profile_.Save();
}

void WeeklyChallenge::SetChallengeReward(const Json& snapshot) {
    // The table is rebuilt, not appended to, so a second read cannot shift the rows.
    std::string problem;
    auto rows = ReadPrizeTable(snapshot, problem);
    if (!rows) {
        spdlog::warn("the weekly prize table from the cloud {}; the table stands", problem);
        return;
    }
    state.rewardList = std::move(*rows);
}

void WeeklyChallenge::UpdateWeeklyChallengeData(std::string text) {
    state.weeklyChallengeData = std::move(text);
    SetWeeklyChallengeData();
}

void WeeklyChallenge::SetWeeklyChallengeData() {
    const Json j = ParseJson(state.weeklyChallengeData);
    if (!j.is_object()) {
        spdlog::warn(
            "the weekly challenge profile is not a JSON object; the challenge keeps its "
            "previous profile");
        return;
    }
    state.data = FromJson<LevelProfile>(j);
}

void WeeklyChallenge::SetPlayerLeaderBoardIndex(std::int32_t index, std::int32_t score) {
    leaderboards_.playerIndexInLeaderBoard = index;
    profile_.data.weeklyChallengeHighScore = score;
    if (!store_.GetText(StateKeys::WeeklyLockTime.name).empty() &&
        IsSet(store_, StateKeys::WeeklyClaimed))
        SaveReward();
}

std::optional<WeekleChallengeReward> WeeklyChallenge::PrizeOfRank(std::int32_t rank) const {
    const auto& rows = state.rewardList;
    if (rows.size() != kPrizeRows) return std::nullopt;
    return rows[rank >= 1 && rank <= 5 ? static_cast<std::size_t>(rank - 1) : 5];
}

void WeeklyChallenge::SaveReward() {
    const std::int32_t rank = leaderboards_.playerIndexInLeaderBoard;
    const auto prize = PrizeOfRank(rank);
    if (!prize) {
        // A later rank reply records it, counters and prize together.
        spdlog::warn("weekly prize table not read yet; the prize of rank {} is not recorded", rank);
        return;
    }
    if (rank >= 1 && rank <= 5) {  // first place, or second to fifth
        AddClamped(rank == 1 ? profile_.data.weeklyTop1Count : profile_.data.weeklyTop5Count, 1);
        profile_.Save();
    }
    Write(store_, StateKeys::WeeklyReward, *prize);
    Write(store_, StateKeys::PlayerIndex, rank);
}

}  // namespace spades

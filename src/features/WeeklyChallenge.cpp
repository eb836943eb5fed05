#include "features/WeeklyChallenge.h"

#include <array>

#include <spdlog/spdlog.h>

#include "profile/StateKeys.h"

namespace spades {

namespace {
constexpr std::array<const char*, 6> kPrizeRows = {"Top1", "Top2", "Top3", "Top4", "Top5", "Top5+"};
}  // namespace

void WeeklyChallenge::SetChallengeReward(const Json& snapshot) {
    // The table is rebuilt, not appended to, so a second read cannot shift the rows.
    auto& rows = state.rewardList;
    rows.clear();
    for (const char* row : kPrizeRows) {
        WeekleChallengeReward reward;
        const auto child = snapshot.is_object() ? snapshot.find(row) : snapshot.end();
        if (child != snapshot.end() && child->is_object())
            reward = FromJson<WeekleChallengeReward>(*child);
        else
            spdlog::warn("weekly prize row '{}' missing from the cloud record; it pays nothing",
                         row);
        rows.push_back(reward);
    }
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
    if (rows.size() != kPrizeRows.size()) return std::nullopt;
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

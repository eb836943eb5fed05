/*
 * Builds the week-dependent node names from a date and reads such a date back, keeping the day and
 * dropping the time.
 */
#include "online/LeaderboardPaths.h"

#include <fmt/format.h>

namespace spades {

std::string WeekDateKey(DateTime weekEnd) {
    const CivilTime t = ToCivil(weekEnd);
    return fmt::format("{:02}-{:02}-{:04}", t.day, t.month, t.year);
}

std::optional<DateTime> ParseWeekDateKey(std::string_view key) {
    // The length test comes first, so the indexing and the substr calls below stay inside the key.
    if (key.size() != 10 || key[2] != '-' || key[5] != '-') return std::nullopt;
    // Through the one date-time reader, so only real calendar days pass.
    const std::string stored = std::string(key.substr(6, 4)) + "-" + std::string(key.substr(3, 2)) +
                               "-" + std::string(key.substr(0, 2)) + " 00:00:00";
    // For 13-01-2019 the text is 2019-01-13 00:00:00.
    return ParseDateTime(stored);
}

std::string WeeklyLeaderBoardPath(DateTime weekEnd) {
    return "PlayerData " + WeekDateKey(weekEnd);
}

std::string WeeklyRewardPath(DateTime weekEnd) {
    return "WeeklyChallengeReward " + WeekDateKey(weekEnd);
}

}  // namespace spades

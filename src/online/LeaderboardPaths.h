#pragma once
// Where the two leaderboards and the weekly prizes live in the cloud database. A board has one
// member per player, named by the player's name, holding the player's score. The weekly board
// and the week's prize table are one node each per challenge week, named after the week's
// end: the date part of "WeeklyLockTime" as dd-MM-yyyy, so a week that ends on Sunday 13
// January 2019 has "PlayerData 13-01-2019" and "WeeklyChallengeReward 13-01-2019". A week
// without a prize table of its own pays from "WeeklyChallengeReward Default". The result of a
// match writes the player's scores; the cloud client reads the boards and the prizes.
#include <optional>
#include <string>
#include <string_view>

#include "platform/DateTime.h"

namespace spades {

inline constexpr std::string_view kNoelLeaderBoardPath = "NoelLeaderBoard";
inline constexpr std::string_view kDefaultWeeklyRewardPath = "WeeklyChallengeReward Default";

// "13-01-2019".
std::string WeekDateKey(DateTime weekEnd);
// The day a date key names, nullopt for a text that is no dd-MM-yyyy of a real day.
std::optional<DateTime> ParseWeekDateKey(std::string_view key);
std::string WeeklyLeaderBoardPath(DateTime weekEnd);
std::string WeeklyRewardPath(DateTime weekEnd);

}  // namespace spades

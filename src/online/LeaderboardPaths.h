#pragma once
// Where the two leaderboards live in the cloud database: one member per player, named by the
// player's name, holding the player's score. The weekly board is one node per challenge week,
// named after the week's end: the date part of "WeeklyLockTime" as dd-MM-yyyy, so a week
// that ends on Sunday 13 January 2019 is "PlayerData 13-01-2019". The result of a match
// writes the player's scores there; the cloud client reads the boards.
#include <string>
#include <string_view>

#include "platform/DateTime.h"

namespace spades {

inline constexpr std::string_view kNoelLeaderBoardPath = "NoelLeaderBoard";

std::string WeeklyLeaderBoardPath(DateTime weekEnd);

}  // namespace spades

#include "online/LeaderboardPaths.h"

#include <fmt/format.h>

namespace spades {

std::string WeeklyLeaderBoardPath(DateTime weekEnd) {
    const CivilTime t = ToCivil(weekEnd);
    return fmt::format("PlayerData {:02}-{:02}-{:04}", t.day, t.month, t.year);
}

}  // namespace spades

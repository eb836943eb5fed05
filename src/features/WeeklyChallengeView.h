#pragma once
// What the weekly popup shows, worked out from the weekly challenge's state: the five board
// rows best first, the player's own row, the prize icons, the recorded rank and the countdown
// with its bar. Pure functions; the popup writes their texts and pictures to its nodes.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/Leaderboards.h"
#include "platform/DateTime.h"
#include "profile/WeekleChallengeReward.h"

namespace spades {

struct BoardRow {
    std::string name;
    std::string score;
    bool operator==(const BoardRow&) const = default;
};

// A board row's name: a name longer than kShownNameLength characters shows its first ones and
// "...", so it stays on its line (names are any key of the cloud, up to 64 bytes).
inline constexpr std::size_t kShownNameLength = 11;
std::string ShownName(std::string_view name);

// Row i shows the (i + 1)-th best of `board` (which is lowest first); a row without an
// entry, or whose score is 0, shows "---------" and "-".
std::array<BoardRow, 5> LeaderBoardRows(const std::vector<PlayerWeeklyHighScore>& board);
// The player's own row: the name and the week's high score, or the empty row at 0.
BoardRow PlayerRow(const std::string& playerName, std::int32_t highScore);

enum class PrizeIcon { None, Chest, Crystal, Coin };
struct PrizeShown {
    PrizeIcon icon = PrizeIcon::None;
    std::string amount;
    bool operator==(const PrizeShown&) const = default;
};
// A prize of several kinds is a chest of "1"; otherwise coins show over an item, an item over
// crystals.
PrizeShown RewardIcon(const WeekleChallengeReward& prize);

// "#" and the recorded rank once the player has a score this week, else "---".
std::string RankText(std::int32_t recordedRank, std::int32_t highScore);

// The player's place on the board: the medal of ranks 1 to 5 (0 for none), else the rank's
// number; at a high score of 0 the number reads "--" and no prize shows.
struct LivePlace {
    int medal = 0;
    std::string number;
    std::optional<PrizeShown> prize;
    bool operator==(const LivePlace&) const = default;
};
LivePlace PlayerPlace(std::int32_t liveRank, std::int32_t highScore,
                      const std::optional<WeekleChallengeReward>& prizeOfRank);

// The time left and the bar's share of it: in the weekly break (Sunday to 01:00) until 01:00,
// of an hour; otherwise until the week's end, of 168 hours. Never below nothing left. The text
// is days, hours, minutes and seconds without padding: "3d:4h:5m:6s".
struct Countdown {
    double fill = 0;
    std::string text;
};
Countdown WeekCountdown(DateTime challengeNow, DateTime weekEnd);

}  // namespace spades

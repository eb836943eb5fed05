#pragma once
// The online leaderboards as last read from the cloud database: the weekly challenge's and
// the seasonal event's top five, kept in the order the database returned them (ascending
// score, the best last), and the player's live weekly rank. A refresh empties its list until
// the reply arrives, so a screen drawn in between sees no rows. The cloud client fills it; the
// weekly challenge and the event panel read it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/JsonRecord.h"

namespace spades {

// One leaderboard row.
struct PlayerWeeklyHighScore {
    std::string playerName;
    std::int32_t score = 0;

    bool operator==(const PlayerWeeklyHighScore&) const = default;
    static constexpr auto Fields() {
        return std::tuple{Field("playerName", &PlayerWeeklyHighScore::playerName),
                          Field("score", &PlayerWeeklyHighScore::score)};
    }
};

// Where the end of a match sends the player's new best scores: the cloud client writes each
// on its board (a name that is no key of the tree, or no running week, keeps it on the device)
// and reads the board again.
class ScoreUploads {
  public:
    virtual ~ScoreUploads() = default;
    virtual void UpdateWeeklyChallengeMatch(std::string_view name, std::int32_t score) = 0;
    virtual void UpdateNoelHighScore(std::string_view userName, std::int32_t value) = 0;
};

struct Leaderboards {
    std::vector<PlayerWeeklyHighScore> leaderBoard;       // the weekly challenge's
    std::vector<PlayerWeeklyHighScore> eventLeaderBoard;  // the seasonal event's
    std::int32_t playerIndexInLeaderBoard = 0;            // 1 is first; 99 not listed
    // The last weekly refresh was answered: an empty board is then a week nobody has scored
    // in yet, not a missing connection.
    bool leaderBoardArrived = false;
    // The player's place and score on the event's board (99 and 0: not listed).
    std::int32_t playerIndex = 0;
    std::int32_t playerHighScore = 0;
};

}  // namespace spades

/*
 * Fills the shared leaderboards from two independent queries on one cloud path, the first limited
 * to five members and the second without a row limit. Both answers go through Rows, and because
 * they come in ascending order a rank is counted from the end of the list. The callback runs once
 * for each answer that was read, so a caller must expect it twice, or less often when a read
 * fails.
 */
#include "event/EventBoard.h"

#include <spdlog/spdlog.h>

#include "online/LeaderboardPaths.h"
#include "profile/StateKeys.h"

namespace spades {

namespace {

constexpr int kTopRows = 5;

// The members of an ordered answer that hold a whole score, in the answer's order; a member
// of another form is left out with a log line.
std::vector<PlayerWeeklyHighScore> Rows(const Json& members) {
    std::vector<PlayerWeeklyHighScore> rows;
    // An answer that is not an object, null for example, counts as a board without rows.
    if (!members.is_object()) return rows;
    for (const auto& [name, value] : members.items()) {
        PlayerWeeklyHighScore row{name, 0};
        if (!FromJsonValue(value, row.score)) {
            spdlog::warn("event leaderboard: the score of '{}' is not a whole number", name);
            continue;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

void EventBoard::Refresh(std::function<void()> onRead) {
    // The callback is copied here and moved on the next line, so the two calls cannot simply
    // change places.
    GetNoelLeaderBoard(onRead);
    GetPlayerNoelScore(std::move(onRead));
}

void EventBoard::GetNoelLeaderBoard(std::function<void()> onRead) {
    boards_.eventLeaderBoard.clear();
    boards_.eventLeaderBoardArrived = false;
    cloud_.Query(kNoelLeaderBoardPath, {true, std::nullopt, kTopRows},
                 target_.Bind([this, onRead = std::move(onRead)](const CloudSnapshot& s) {
                     if (!s.Ok()) {
                         spdlog::warn("event leaderboard not read: {}", s.error);
                         return;
                     }
                     boards_.eventLeaderBoard = Rows(s.value);
                     // Set even when no row was usable, which tells an empty board from an
                     // unanswered one.
                     boards_.eventLeaderBoardArrived = true;
                     if (onRead) onRead();
                 }));
}

void EventBoard::GetPlayerNoelScore(std::function<void()> onRead) {
    cloud_.Query(kNoelLeaderBoardPath, {true, Json(1), std::nullopt},
                 target_.Bind([this, onRead = std::move(onRead)](const CloudSnapshot& s) {
                     if (!s.Ok()) return;
                     const std::vector<PlayerWeeklyHighScore> rows = Rows(s.value);
                     const std::string& name = data_.data.playerName;
                     const auto count = static_cast<std::int32_t>(rows.size());
                     // Reset only once an answer is in, so a failed read keeps the previous rank
                     // and score.
                     boards_.playerIndex = 99;
                     boards_.playerHighScore = 0;
                     for (std::int32_t i = 0; i < count; ++i) {
                         const PlayerWeeklyHighScore& row = rows[static_cast<std::size_t>(i)];
                         if (row.playerName != name || row.score == 0) continue;
                         // The last row is the best: of 8 rows, index 7 gives rank 1 and index 5
                         // gives rank 3.
                         boards_.playerIndex = count - i;
                         boards_.playerHighScore = row.score;
                         Write(store_, StateKeys::NoelHighScore, row.score);
                     }
                     if (onRead) onRead();
                 }));
}

}  // namespace spades

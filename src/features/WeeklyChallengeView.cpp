/*
 * Turns the weekly challenge's raw numbers into the texts, icons and bar share the popup draws.
 * Board rows and the player's own row share one name shortener and one empty row, so both look
 * alike without a score. A high score of 0 means no score yet throughout, whatever rank comes with
 * it. The countdown picks its target and its span together, so text and bar agree.
 */
#include "features/WeeklyChallengeView.h"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "online/ChallengeClock.h"

namespace spades {

namespace {
const BoardRow kEmptyRow{"---------", "-"};
}  // namespace

std::string ShownName(std::string_view name) {
    // Counted in characters, cut between them.
    std::size_t chars = 0, cut = name.size();
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so only the first byte of each
        // character is counted and a cut can't split one.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;
        // Marks where the 11th character starts. A name of 12 characters or more therefore keeps
        // its first 10 before the dots, while one of exactly 11 is returned whole.
        if (chars == kShownNameLength - 1) cut = i;
        if (++chars > kShownNameLength) return std::string(name.substr(0, cut)) + "...";
    }
    return std::string(name);
}

std::array<BoardRow, 5> LeaderBoardRows(const std::vector<PlayerWeeklyHighScore>& board) {
    std::array<BoardRow, 5> rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = kEmptyRow;
        if (i >= board.size()) continue;
        // The board is lowest first, so row 0 reads the last entry: with 3 entries, rows 0, 1 and
        // 2 read indexes 2, 1 and 0.
        const PlayerWeeklyHighScore& entry = board[board.size() - 1 - i];
        if (entry.score != 0) rows[i] = {ShownName(entry.playerName), std::to_string(entry.score)};
    }
    return rows;
}

BoardRow PlayerRow(const std::string& playerName, std::int32_t highScore) {
    return highScore == 0 ? kEmptyRow : BoardRow{ShownName(playerName), std::to_string(highScore)};
}

PrizeShown RewardIcon(const WeekleChallengeReward& prize) {
    if (prize.rewardCount > 1) return {PrizeIcon::Chest, "1"};
    PrizeShown shown;
    // Each later match overwrites the earlier one, so the order of these three lines sets the
    // precedence.
    if (prize.cashReward != 0) shown = {PrizeIcon::Crystal, std::to_string(prize.cashReward)};
    if (prize.item != 0) shown = {PrizeIcon::Chest, "1"};
    if (prize.coinReward != 0) shown = {PrizeIcon::Coin, std::to_string(prize.coinReward)};
    return shown;
}

std::string RankText(std::int32_t recordedRank, std::int32_t highScore) {
    return highScore != 0 ? "#" + std::to_string(recordedRank) : "---";
}

LivePlace PlayerPlace(std::int32_t liveRank, std::int32_t highScore,
                      const std::optional<WeekleChallengeReward>& prizeOfRank) {
    LivePlace place;
    if (highScore == 0) {
        place.number = "--";
        return place;
    }
    if (liveRank >= 1 && liveRank <= 5)
        place.medal = liveRank;
    else
        place.number = std::to_string(liveRank);
    if (prizeOfRank) place.prize = RewardIcon(*prizeOfRank);
    return place;
}

Countdown WeekCountdown(DateTime challengeNow, DateTime weekEnd) {
    using namespace std::chrono;
    const DateTime day = floor<days>(challengeNow);
    const bool inBreak = InWeeklyBreak(challengeNow);
    // In the break the target is 01:00 of the same day: at 00:45 the text reads 0d:0h:15m:0s and
    // the bar stands at 0.25.
    const DateTime until = inBreak ? day + hours(1) : weekEnd;
    const auto left = std::max(duration_cast<seconds>(until - challengeNow), seconds(0));
    const double span = duration<double>(inBreak ? hours(1) : hours(168)).count();
    Countdown c;
    c.fill = std::clamp(duration<double>(left).count() / span, 0.0, 1.0);
    // Each unit is taken from what the larger ones leave: 93784 seconds give 1d:2h:3m:4s.
    const auto d = duration_cast<days>(left);
    const auto h = duration_cast<hours>(left - d);
    const auto m = duration_cast<minutes>(left - d - h);
    const auto s = left - d - h - m;
    c.text = fmt::format("{}d:{}h:{}m:{}s", d.count(), h.count(), m.count(), s.count());
    return c;
}

}  // namespace spades

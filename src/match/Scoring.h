#pragma once
// Round scoring as pure functions of bids, tricks, bags and the nil bonus. A bid of 0 is nil.
// Every ten bags cost 100 points (once per round); a score below -199 or at the target ends
// the match. The match controller applies these per seat (solo-scored modes) or per side
// (partnership modes).
#include <array>
#include <cstdint>

#include "vocab/GameMode.h"

namespace spades {

constexpr std::int32_t kLosingLimit = -200;
constexpr std::int32_t kBagLimit = 10;
constexpr std::int32_t kBagPenalty = 100;
constexpr std::int32_t kUnusedSideScore = -100000;  // entries 2, 3 in partnership modes
constexpr std::int32_t kFlashTarget = 99999999;

struct Score {
    std::int32_t point = 0;
    std::int32_t bag = 0;
    int penalties = 0;  // bag penalties paid while scoring (reports only; not stored)
    bool operator==(const Score&) const = default;
};

// One seat of a solo-scored mode.
Score ScoreSeat(Score before, int bid, int tricks);

// One side of a partnership mode: partners' bids b1, b2 and tricks t1, t2.
Score ScoreSide(Score before, int b1, int t1, int b2, int t2, std::int32_t nilBonus);

constexpr bool EndsMatch(std::int32_t point, std::int32_t targetPoint) {
    return point < kLosingLimit + 1 || point >= targetPoint;
}

enum class Outcome { Win, Lose, Draw };

// More than one entry holds the highest score.
bool SharedTopScore(const std::array<std::int32_t, 4>& teamPoint);

// Entry 0 is the human's side. It wins when it is the first entry holding the highest score
// (a shared top counts as its win), except that a shared top is a draw in flashMode.
Outcome MatchOutcome(const std::array<std::int32_t, 4>& teamPoint, GameMode mode);

}  // namespace spades

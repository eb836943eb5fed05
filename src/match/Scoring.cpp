/*
 * Turns a round's bids and tricks into points and bags, and reads the final standings. The
 * contract is settled before the bag penalty, because the penalty must see the bags this round
 * added. Scores come in by value and go back changed, so nothing is kept between calls.
 */
#include "match/Scoring.h"

#include <algorithm>

namespace spades {

namespace {
// The contract part of a seat's or side's round, before the bag penalty.
void ApplyContract(Score& s, int bid, int tricks) {
    if (tricks < bid) {
        s.point -= 10 * bid;
    } else if (bid == 0) {
        if (tricks == 0) {
            s.point += 100;
        } else {
            // A broken nil with 3 tricks gives 3 - 100 = -97 points and 3 bags.
            s.point += tricks - 100;
            s.bag += tricks;
        }
    } else {
        s.point += 10 * bid + (tricks - bid);
        s.bag += tricks - bid;
    }
}

void ApplyBagPenalty(Score& s) {
    if (s.bag >= kBagLimit) {
        // Taken once per call: 9 bags plus 12 new ones leave 11, which waits for the next scoring.
        s.bag -= kBagLimit;
        s.point -= kBagPenalty;
        s.penalties += 1;
    }
}
}  // namespace

Score ScoreSeat(Score before, int bid, int tricks) {
    ApplyContract(before, bid, tricks);
    ApplyBagPenalty(before);
    return before;
}

Score ScoreSide(Score s, int b1, int t1, int b2, int t2, std::int32_t nilBonus) {
    if (b1 == 0 && b2 == 0) {
        if (t1 == 0 && t2 == 0) {
            s.point += nilBonus;
        } else if (t1 > 0 && t2 > 0) {
            s.point -= nilBonus;
        } else {
            s.point += t1 + t2;
            s.bag += t1 + t2;
        }
    } else if (b1 == 0 || b2 == 0) {
        // With one nil the partners' contracts stand apart: bids 0 and 4 with tricks 1 and 4 give
        // -99 + 40 = -59.
        ApplyContract(s, b1, t1);
        ApplyContract(s, b2, t2);
    } else {
        ApplyContract(s, b1 + b2, t1 + t2);
    }
    ApplyBagPenalty(s);
    return s;
}

bool SharedTopScore(const std::array<std::int32_t, 4>& teamPoint) {
    const auto top = std::max_element(teamPoint.begin(), teamPoint.end());
    return std::count(teamPoint.begin(), teamPoint.end(), *top) > 1;
}

Outcome MatchOutcome(const std::array<std::int32_t, 4>& teamPoint, GameMode mode) {
    const auto top = std::max_element(teamPoint.begin(), teamPoint.end());
    if (top != teamPoint.begin()) return Outcome::Lose;
    return SharedTopScore(teamPoint) && mode == GameMode::flashMode ? Outcome::Draw : Outcome::Win;
}

}  // namespace spades

/*
 * Works out the bids open to the human as a bit set, starting from all or none and adjusting by
 * mode, and finds the open bid closest to a wanted one.
 */
#include "match/BidRules.h"

#include <cstdlib>

namespace spades {

AllowedBids AllowedHumanBids(GameMode mode, CardMask hand, bool tutorial) {
    AllowedBids allowed;
    if (tutorial) return allowed.set(1);
    if (IsMirror(mode)) return allowed;
    allowed.set();
    if (IsNoFace(mode)) allowed.reset(11).reset(12).reset(13);
    if (IsSuicide(mode)) allowed.reset(1).reset(2).reset(3);
    if (IsWhiz(mode)) {
        const int spades = hand.CountIn(CurrentCard::Spade);
        // Without a spade both calls set bit 0, leaving nil as the only bid.
        allowed.reset().set(0).set(static_cast<std::size_t>(spades));
    }
    return allowed;
}

int ClosestAllowedBid(const AllowedBids& allowed, int wanted) {
    int best = -1;
    for (int b = 0; b < kBidButtons; ++b)
        if (allowed[static_cast<std::size_t>(b)] &&
            (best < 0 || std::abs(b - wanted) < std::abs(best - wanted)))
            best = b;
    return best;
}

}  // namespace spades

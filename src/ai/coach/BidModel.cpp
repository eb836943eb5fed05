/*
 * Turns a hand into an expected number of tricks, and that into a bid. TrickEstimate weighs the
 * three top cards of each suit, extra spades and short side suits; ModelBid rounds the sum, except
 * where the mode ties the bid to the spade count.
 */
#include "ai/coach/BidModel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace spades {

namespace {
constexpr double kNilBelow = 1.0;  // estimates below this bid nil
}  // namespace

double TrickEstimate(CardMask hand, GameMode mode) {
    // The three highest ranks of a suit in the mode's deck, as positions: A, K, Q (No Face:
    // A, 10, 9).
    const std::array<int, 3> top =
        IsNoFace(mode) ? std::array<int, 3>{13, 9, 8} : std::array<int, 3>{13, 12, 11};
    double tricks = 0;
    int shortSides = 0;
    for (const CurrentCard suit : {CurrentCard::Heart, CurrentCard::Diamond, CurrentCard::Club}) {
        const int length = hand.CountIn(suit);
        if (length <= 1) ++shortSides;
        const CardId base = SuitLow(suit);
        if (hand.Has(base + top[0])) tricks += length <= 6 ? 1.0 : 0.7;
        if (hand.Has(base + top[1])) tricks += length >= 2 ? 0.7 : 0.2;
        if (hand.Has(base + top[2]) && length >= 3) tricks += 0.3;
    }
    const int spades = hand.CountIn(CurrentCard::Spade);
    const CardId base = SuitLow(CurrentCard::Spade);
    if (hand.Has(base + top[0])) tricks += 1.0;
    if (hand.Has(base + top[1])) tricks += spades >= 2 ? 0.9 : 0.2;
    if (hand.Has(base + top[2]) && spades >= 3) tricks += 0.6;
    if (spades > 3) tricks += 0.85 * (spades - 3);
    // A side suit of at most one card adds 0.3, provided there are two spades to trump it with.
    if (spades >= 2) tricks += 0.3 * shortSides;
    return tricks;
}

int ModelBid(CardMask hand, GameMode mode) {
    const int spades = hand.CountIn(CurrentCard::Spade);
    if (IsMirror(mode)) return spades;
    const double e = TrickEstimate(hand, mode);
    // The nil limit here is 1.5, and the ace of spades excludes nil.
    if (IsWhiz(mode)) return e < kNilBelow + 0.5 && !hand.Has(kAceOfSpades) ? 0 : spades;
    if (e < kNilBelow) return 0;
    const int bid = std::max(1, static_cast<int>(std::lround(e)));
    // Estimates from 1.0 up to 2.0 still bid nil; 2.4 rounds to 2 and is raised to 4.
    if (IsSuicide(mode)) return e < 2.0 ? 0 : std::max(4, bid);
    return std::min(bid, IsNoFace(mode) ? 10 : 13);
}

}  // namespace spades

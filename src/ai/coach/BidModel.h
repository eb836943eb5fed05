#pragma once
// How the coach expects a seat to bid from a hand it cannot see: a plain count of likely
// tricks (top cards of each suit, guarded second and third cards, spades beyond the third),
// the count most players make. The coach's bid search takes it as the other seats' bids when
// it plays out its own candidate bids, and uses the count to choose the bids worth trying.
#include "match/CardMask.h"
#include "vocab/GameMode.h"

namespace spades {

// Tricks the hand is likely to take, as a fraction.
double TrickEstimate(CardMask hand, GameMode mode);

// The bid the model expects for `hand` in `mode` (nil where the count is very low), within
// what the mode allows.
int ModelBid(CardMask hand, GameMode mode);

}  // namespace spades

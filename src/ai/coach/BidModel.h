#pragma once
// How the coach expects a seat to bid from a hand it cannot see: a plain count of likely
// tricks (top cards of each suit, guarded second and third cards, spades beyond the third),
// the count most players make. The coach uses it twice: as the bids of the other seats when
// it plays out its own candidate bids, and as soft evidence when it samples deals after the
// bids (a deal in which a seat's hand would hardly have bid what it bid counts for less).
#include "match/CardMask.h"
#include "vocab/GameMode.h"

namespace spades {

// Tricks the hand is likely to take, as a fraction.
double TrickEstimate(CardMask hand, GameMode mode);

// The bid the model expects for `hand` in `mode` (nil where the count is very low), within
// what the mode allows.
int ModelBid(CardMask hand, GameMode mode);

// How likely a seat holding `hand` (as dealt) bids `bid`, up to a common factor.
double BidLikelihood(int bid, CardMask hand, GameMode mode);

}  // namespace spades

#pragma once
// Deals the cards a seat cannot see to the other seats, at random but consistent with what
// the table has shown: each seat gets exactly the number of cards it holds, none of a suit it
// has shown void in, and exactly its known number of spades. Cards go one at a time to a seat
// drawn in proportion to the room it has left, so without constraints every deal is equally
// likely; a seat is skipped when taking the card would leave the rest impossible to place.
// The search of the coach calls it once per sampled deal.
#include <array>
#include <cstdint>

#include "ai/coach/HiddenHands.h"
#include "match/CardMask.h"

namespace spades {

class Random;

struct DealConstraints {
    CardMask cards;  // to be dealt
    std::array<int, 4> room{};
    std::array<std::uint8_t, 4> suits{kAllSuits, kAllSuits, kAllSuits, kAllSuits};
    std::array<int, 4> spades{-1, -1, -1, -1};  // exact count, -1 free

    // The other seats' hands as the viewer sees them (its own room is 0, or its full hand
    // when it bids blind). `withVoids` false drops the suit and spade constraints.
    static DealConstraints From(const HiddenHands& hidden, int viewer, bool blind, bool withVoids);
};

// Fills `hands` (only the seats with room; the others are left as they are). False when no
// deal meets the constraints: the table's story is inconsistent, or the counts do not add up.
bool SampleDeal(const DealConstraints& c, Random& random, std::array<CardMask, 4>& hands);

}  // namespace spades

#pragma once
// Which bids the human's bid panel offers, by mode. Button i bids i (0 is nil). The Mirror
// modes have no panel at all: every seat bids its spade count.
#include <bitset>

#include "match/CardMask.h"
#include "vocab/GameMode.h"

namespace spades {

constexpr int kBidButtons = 14;  // bids 0..13
using AllowedBids = std::bitset<kBidButtons>;

AllowedBids AllowedHumanBids(GameMode mode, CardMask hand, bool tutorial);
// The allowed bid nearest `wanted` (the lower of two as near), or -1 when none is.
int ClosestAllowedBid(const AllowedBids& allowed, int wanted);

}  // namespace spades

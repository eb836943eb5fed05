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

}  // namespace spades

#pragma once
// Which bids the human's bid panel offers, by mode. Button i bids i (0 is nil). The Mirror
// modes have no panel at all: every seat bids its spade count.
#include <bitset>
#include <span>

#include "match/Cards.h"
#include "vocab/GameMode.h"

namespace spades {

constexpr int kBidButtons = 14;  // bids 0..13
using AllowedBids = std::bitset<kBidButtons>;

AllowedBids AllowedHumanBids(GameMode mode, std::span<const CardId> hand, bool tutorial);

}  // namespace spades

#pragma once
// What the table has shown about the hands a seat cannot see, read from its CoachView: which
// cards are still out, how many each seat holds, the suits a seat has shown it no longer
// holds (it did not follow, or it led a spade before spades were broken, which only a hand of
// nothing but spades may do), and, in the Mirror and Whiz modes, how many spades a seat still
// holds (a bid there is the spade count). The deal sampler and the coach's search read it.
#include <array>
#include <cstdint>

#include "ai/coach/CoachView.h"
#include "match/CardMask.h"

namespace spades {

constexpr std::uint8_t kAllSuits = 0b1111;

struct HiddenHands {
    CardMask unseen;            // in the other seats' hands
    std::array<int, 4> held{};  // cards each seat still holds (the viewer's own included)
    std::array<std::uint8_t, 4> suits{kAllSuits, kAllSuits, kAllSuits, kAllSuits};  // bit s
    std::array<int, 4> spades{-1, -1, -1, -1};  // exact spades still held; -1 unknown
    std::array<CardMask, 4> playedBy;           // this round's cards, by seat
};

// During play: everything the cards on the table and the bids have shown.
HiddenHands ReadHiddenHands(const CoachView& view);
// While bidding: every other seat holds a full hand of the cards the viewer does not hold
// (blind: of the whole deck, the viewer's own hand too).
HiddenHands ReadHiddenHandsBeforeBids(const CoachView& view, bool blind);

constexpr std::uint8_t SuitBit(CurrentCard suit) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(suit));
}

}  // namespace spades

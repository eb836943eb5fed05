#pragma once
// Everything the coach may know when it decides, copied out of a seat's MatchView: the mode,
// the seat's own hand, the bids and tricks, the scores and bags, the trick on the table and
// every card played so far this round. A plain value with no pointer into the match, so a
// decision can run from a copy on another thread while the match goes on.
#include <array>
#include <cstdint>
#include <vector>

#include "match/CardMask.h"
#include "match/GameController.h"
#include "vocab/GameMode.h"

namespace spades {

class MatchView;

struct CoachView {
    GameMode mode = GameMode::ClassicSolo;
    int seat = 0;
    CardMask hand;
    int cardsPerHand = 13;
    std::array<int, 4> bids{};  // meaningful once bidding has ended
    std::array<int, 4> tricks{};
    std::array<std::int32_t, 4> teamPoint{};
    std::array<std::int32_t, 4> teamBag{};
    std::int32_t targetPoint = 250;
    std::int32_t nilBonus = 200;
    int leader = 0;  // of the current trick
    std::array<CardId, 4> trick{};
    bool spadesBroken = false;
    std::vector<SeatCard> plays;  // this round, in play order, the current trick's included

    static CoachView Of(const MatchView& view);

    // The seat's side: its own index in the solo-scored modes, 0 or 1 in the partnership ones.
    int Side() const { return IsPartnership(mode) ? seat % 2 : seat; }
    bool operator==(const CoachView&) const = default;
};

// The cards of the mode's deck (No Face: without the Jacks, Queens and Kings).
CardMask DeckCards(GameMode mode);

}  // namespace spades

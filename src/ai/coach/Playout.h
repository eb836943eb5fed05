#pragma once
// The rest of a round played out on one sampled deal, every hand known, by a cheap policy
// that every seat follows. The policy plays as a sensible player would from its own hand and
// the cards already played (it does not look at the other hands): a seat short of its
// contract (its side's, in the partnership modes) tries to take tricks with the cheapest
// card that does it, a seat on nil or with its contract made ducks under the trick, and no
// seat rescues an opponent's nil. Only the seat the search decides for covers its partner's
// nil: the coach does, but a partner at the table may not, and counting on it misjudges
// nil bids. Legal cards and the trick winner come from TrickRules.
#include <array>

#include "match/CardMask.h"

namespace spades {

struct RoundState {
    std::array<CardMask, 4> hands;
    CardMask deck;    // the mode's cards
    CardMask played;  // this round so far, the current trick included
    std::array<CardId, 4> trick{};
    std::array<int, 4> bids{};
    std::array<int, 4> tricks{};
    int leader = 0;
    int count = 0;  // cards in the current trick
    int best = 0;   // seat of the winning card so far (meaningful when count > 0)
    bool broken = false;
    bool partnership = false;
    int self = -1;  // the seat the search decides for

    int Turn() const { return (leader + count) & 3; }
    bool Over() const { return count == 0 && (hands[0] | hands[1] | hands[2] | hands[3]).empty(); }
    CurrentCard Led() const {
        return count ? SuitOf(trick[static_cast<std::size_t>(leader)]) : CurrentCard::Any;
    }
    // The seat on turn plays `card` (which must be legal); a fourth card settles the trick.
    void Play(CardId card);
    // Recomputes `best` from the cards on the table (after setting a trick by hand).
    void FindBest();
};

// The card the policy plays for the seat on turn.
CardId PolicyCard(const RoundState& state);

// Plays the policy to the end of the round.
void PlayOut(RoundState& state);

}  // namespace spades

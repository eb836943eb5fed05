#pragma once
// The rules of one trick, as pure functions of card masks: which cards a seat may play, when
// a card breaks spades, and who wins a complete trick. The seats' play attempts, the
// computer players and the tutorial's script check all go through these, so the rules are
// written once.
//   - A seat holding the led suit must follow it; a void seat may play anything.
//   - The leader may not lead a spade before spades are broken, unless it holds nothing else.
//   - A spade played while spades are unbroken breaks them (a lead from a hand of spades, or
//     a void seat trumping).
//   - The highest spade wins the trick; without a spade, the highest card of the led suit.
#include <array>

#include "match/CardMask.h"

namespace spades::TrickRules {

// The suit `hand` must follow when `led` was led (Any for the leader): the led suit when the
// hand holds one, otherwise Any.
constexpr CurrentCard SuitToFollow(CardMask hand, CurrentCard led) {
    return led != CurrentCard::Any && hand.HasSuit(led) ? led : CurrentCard::Any;
}

// The cards of `hand` that may be played on a trick led with `led` (Any: the seat leads).
constexpr CardMask LegalCards(CardMask hand, CurrentCard led, bool spadesBroken) {
    if (led == CurrentCard::Any)
        return spadesBroken || !hand.HasNonSpade() ? hand
                                                   : hand - CardMask::Suit(CurrentCard::Spade);
    const CardMask follow = hand.InSuit(led);
    return follow.empty() ? hand : follow;
}

constexpr bool IsLegal(CardMask hand, CurrentCard led, bool spadesBroken, CardId card) {
    return LegalCards(hand, led, spadesBroken).Has(card);
}

// Playing `card` (legally) on a trick led with `led` breaks spades.
constexpr bool BreaksSpades(CardId card, CurrentCard led, bool spadesBroken) {
    return IsSpade(card) && !spadesBroken && led != CurrentCard::Spade;
}

// The seat whose card wins the complete trick `cards` (by seat) led by `leader`.
constexpr int TrickWinner(const std::array<CardId, 4>& cards, int leader) {
    const CurrentCard led = SuitOf(cards[static_cast<std::size_t>(leader)]);
    CardId best = cards[static_cast<std::size_t>(leader)];
    int winner = leader;
    for (int seat = 0; seat < 4; ++seat) {
        const CardId c = cards[static_cast<std::size_t>(seat)];
        if (c > best && (SuitOf(c) == led || IsSpade(c))) {
            best = c;
            winner = seat;
        }
    }
    return winner;
}

}  // namespace spades::TrickRules

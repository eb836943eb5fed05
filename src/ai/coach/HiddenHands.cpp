#include "ai/coach/HiddenHands.h"

namespace spades {

HiddenHands ReadHiddenHands(const CoachView& view) {
    HiddenHands h;
    CardMask played;
    bool broken = false;
    CurrentCard led = CurrentCard::Any;
    for (std::size_t i = 0; i < view.plays.size(); ++i) {
        const SeatCard& p = view.plays[i];
        const auto seat = static_cast<std::size_t>(p.seat & 3);
        const CurrentCard suit = SuitOf(p.card);
        if (i % 4 == 0) {
            led = suit;
            // A spade led before spades broke: the hand held nothing else.
            if (suit == CurrentCard::Spade && !broken) h.suits[seat] &= SuitBit(CurrentCard::Spade);
        } else if (suit != led) {
            h.suits[seat] &= static_cast<std::uint8_t>(~SuitBit(led));
        }
        broken |= suit == CurrentCard::Spade;
        played.Add(p.card);
        h.playedBy[seat].Add(p.card);
    }
    // The trick on the table counts even where the plays list lacks it.
    for (int s = 0; s < 4; ++s) {
        const CardId c = view.trick[static_cast<std::size_t>(s)];
        if (c == 0) continue;
        played.Add(c);
        h.playedBy[static_cast<std::size_t>(s)].Add(c);
    }
    h.unseen = DeckCards(view.mode) - view.hand - played;
    // It is the viewer's turn: a seat that has played to this trick holds one card less.
    const int mine = static_cast<int>(view.hand.size());
    for (int s = 0; s < 4; ++s)
        h.held[static_cast<std::size_t>(s)] =
            mine - (view.trick[static_cast<std::size_t>(s)] ? 1 : 0);
    h.held[static_cast<std::size_t>(view.seat)] = mine;

    const bool spadeCountBid = IsMirror(view.mode) || IsWhiz(view.mode);
    for (int s = 0; s < 4; ++s) {
        const auto i = static_cast<std::size_t>(s);
        if (s == view.seat || !spadeCountBid) continue;
        // A Whiz nil says nothing; any other bid there, and every Mirror bid, is the count.
        if (IsWhiz(view.mode) && view.bids[i] == 0) continue;
        const int left = view.bids[i] - h.playedBy[i].CountIn(CurrentCard::Spade);
        if (left >= 0 && left <= h.held[i]) h.spades[i] = left;
    }
    return h;
}

HiddenHands ReadHiddenHandsBeforeBids(const CoachView& view, bool blind) {
    HiddenHands h;
    h.unseen = DeckCards(view.mode) - (blind ? CardMask{} : view.hand);
    h.held.fill(view.cardsPerHand);
    return h;
}

}  // namespace spades

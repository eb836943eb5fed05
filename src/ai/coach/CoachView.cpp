/*
 * Copies a seat's MatchView field by field into a standalone CoachView, and builds the deck from
 * which HiddenHands subtracts the known cards to find the unseen ones.
 */
#include "ai/coach/CoachView.h"

#include "match/MatchView.h"

namespace spades {

CoachView CoachView::Of(const MatchView& view) {
    CoachView v;
    v.mode = view.Mode();
    v.seat = view.Seat();
    v.hand = view.Hand();
    v.cardsPerHand = view.CardsPerHand();
    for (int i = 0; i < 4; ++i) {
        v.bids[static_cast<std::size_t>(i)] = view.Bid(i);
        v.tricks[static_cast<std::size_t>(i)] = view.Tricks(i);
    }
    v.teamPoint = view.TeamPoint();
    v.teamBag = view.TeamBag();
    v.targetPoint = view.TargetPoint();
    v.nilBonus = view.NilBonus();
    v.leader = view.Leader();
    v.trick = view.Trick();
    v.spadesBroken = view.SpadesBroken();
    v.plays.assign(view.Plays().begin(), view.Plays().end());
    return v;
}

CardMask DeckCards(GameMode mode) {
    CardMask deck = CardMask::AllCards();
    // No Face drops offsets 10 to 12 from each suit's low card, so 52 cards become 40 and no
    // dropped card is counted as unseen.
    if (IsNoFace(mode))
        for (const CurrentCard suit :
             {CurrentCard::Heart, CurrentCard::Diamond, CurrentCard::Club, CurrentCard::Spade})
            for (int rank = 10; rank <= 12; ++rank)
                deck.Remove(SuitLow(suit) + rank);
    return deck;
}

}  // namespace spades

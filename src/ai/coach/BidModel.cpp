#include "ai/coach/BidModel.h"

#include <algorithm>
#include <cmath>

#include "ai/coach/CoachView.h"

namespace spades {

namespace {
constexpr double kNilBelow = 1.0;  // estimates below this bid nil
constexpr double kSpread = 1.6;    // how far real bids stray from the estimate
}  // namespace

double TrickEstimate(CardMask hand, GameMode mode) {
    const CardMask deck = DeckCards(mode);
    double tricks = 0;
    int shortSides = 0;
    for (const CurrentCard suit :
         {CurrentCard::Heart, CurrentCard::Diamond, CurrentCard::Club, CurrentCard::Spade}) {
        const CardMask mine = hand.InSuit(suit);
        const int length = static_cast<int>(mine.size());
        const bool spade = suit == CurrentCard::Spade;
        if (!spade && length <= 1) ++shortSides;
        for (const CardId c : mine) {
            // Cards of the suit above this one in the deck: 0 for the Ace.
            const int above =
                static_cast<int>((deck & CardMask::Between(c, SuitHigh(suit))).size());
            if (above == 0)
                tricks += spade || length <= 6 ? 1.0 : 0.7;
            else if (above == 1)
                tricks += length >= 2 ? (spade ? 0.9 : 0.7) : 0.2;
            else if (above == 2)
                tricks += length >= 3 ? (spade ? 0.6 : 0.3) : 0.0;
        }
        if (spade && length > 3) tricks += 0.85 * (length - 3);
        if (spade && length >= 2) tricks += 0.3 * shortSides;
    }
    return tricks;
}

int ModelBid(CardMask hand, GameMode mode) {
    const int spades = hand.CountIn(CurrentCard::Spade);
    if (IsMirror(mode)) return spades;
    const double e = TrickEstimate(hand, mode);
    if (IsWhiz(mode)) return e < kNilBelow + 0.5 && !hand.Has(kAceOfSpades) ? 0 : spades;
    if (e < kNilBelow) return 0;
    const int bid = std::max(1, static_cast<int>(std::lround(e)));
    if (IsSuicide(mode)) return e < 2.0 ? 0 : std::max(4, bid);
    return std::min(bid, IsNoFace(mode) ? 10 : 13);
}

double BidLikelihood(int bid, CardMask hand, GameMode mode) {
    const double e = TrickEstimate(hand, mode);
    // Nil grows likely as the estimate falls below about one and a half tricks.
    const double nil = 1.0 / (1.0 + std::exp(3.0 * (e - kNilBelow - 0.5)));
    if (bid == 0) return nil;
    double d = bid - e;
    // A Suicide bid of 4 stands for every count up to 4.
    if (IsSuicide(mode) && bid == 4 && e < 4) d = 0;
    return (1.0 - nil) * std::exp(-d * d / (2 * kSpread * kSpread));
}

}  // namespace spades

/*
 * Gives the search a copy of what the seat may see, cut down further for a bid, and a seed from
 * the coach's own generator.
 */
#include "ai/coach/Coach.h"

#include "match/MatchView.h"

namespace spades {

CoachView BidView(const MatchView& view) {
    CoachView v = CoachView::Of(view);
    v.bids = {};
    if (IsBlindBid(v.mode)) v.hand = {};
    return v;
}

int Coach::ChooseBid(const MatchView& view) {
    return SearchBid(BidView(view), own_.NextBits(), budget_);
}

CardId Coach::ChooseCard(const MatchView& view) {
    return SearchCard(CoachView::Of(view), own_.NextBits(), budget_);
}

}  // namespace spades

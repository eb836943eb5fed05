#include "ai/coach/Coach.h"

#include "ai/coach/CoachView.h"
#include "match/MatchView.h"

namespace spades {

int Coach::ChooseBid(const MatchView& view) {
    CoachView v = CoachView::Of(view);
    // Nobody sees a bid before bidding ends: the ones already made are not the coach's to use.
    v.bids = {};
    // A blind bid is made before the cards are seen.
    if (IsBlindBid(v.mode)) v.hand = {};
    return SearchBid(v, own_.NextBits(), budget_);
}

CardId Coach::ChooseCard(const MatchView& view) {
    return SearchCard(CoachView::Of(view), own_.NextBits(), budget_);
}

}  // namespace spades

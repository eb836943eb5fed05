#pragma once
// The bidding strategies of a computer seat. Each reads the seat's hand (blind bids: only the
// scores and chance), its strength and the mode; none looks at the other seats' bids.
//
// Counting terms: s = spades held; Tk(suit) = cards of the hand among the k highest ranks the
// suit has in the mode's deck; Tk(side) = Tk over hearts, diamonds and clubs. In the No Face
// deck every window is lowered by _nofaceOffsetBid, which skips the missing J, Q and K.
#include <cstdint>

namespace spades {

class MatchView;
class Random;

class AIBid {
  public:
    explicit AIBid(Random& random) : random_(&random) {}

    std::int32_t _nofaceOffsetBid = 3;

    int BidSolo(const MatchView& view) const;
    int BidNoface(const MatchView& view) const;
    int BidSuicide(const MatchView& view) const;
    int BidWhiz(const MatchView& view) const;
    int BlindBid(const MatchView& view) const;
    int BlindBidFirstRound(const MatchView& view) const;
    int BlindBidOthersRound(const MatchView& view) const;
    int FindSecondPlacePoint(const MatchView& view) const;
    int NeededPointLessThan100(int r) const;

  private:
    int BidByCount(const MatchView& view, int offset) const;
    int Draw(int lo, int hiInclusive) const;

    Random* random_;
};

}  // namespace spades

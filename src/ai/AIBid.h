#pragma once
// The bidding strategies of a computer seat. Each reads the seat's hand (blind bids: only the
// scores and chance), its strength and the mode; none looks at the other seats' bids.
//
// Counting terms: s = spades held; Tk(suit) = cards of the hand among the k highest ranks the
// suit has in the mode's deck; Tk(side) = Tk over hearts, diamonds and clubs. In the No Face
// deck every window is lowered by _nofaceOffsetBid, which skips the missing J, Q and K.
#include <cstdint>

namespace spades {

class AI;
class PlayerController;

class AIBid {
  public:
    PlayerController* _controller = nullptr;
    AI* _aiController = nullptr;
    std::int32_t _nofaceOffsetBid = 3;

    int BidSolo() const;
    int BidNoface() const;
    int BidSuicide() const;
    int BidWhiz() const;
    int BlindBid() const;
    int BlindBidFirstRound() const;
    int BlindBidOthersRound() const;
    int FindSecondPlacePoint() const;
    int NeededPointLessThan100(int r) const;

  private:
    int BidByCount(int offset) const;
    int Draw(int lo, int hiInclusive) const;
};

}  // namespace spades

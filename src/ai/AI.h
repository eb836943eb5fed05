#pragma once
// The computer player of one seat: the bidding strategy for the mode when the cards are
// dealt, and the card-play routine for the mode class on its turn. It sees the match only
// through the seat's MatchView; the match controller records the bid, waits the move delay
// and plays the card. The human seat has one too (the simulator and the autoplay drive seat
// 0 with it).
#include "ai/AIBid.h"
#include "ai/AIPlay.h"
#include "match/ComputerPlayer.h"

namespace spades {

class Random;

class AI final : public ComputerPlayer {
  public:
    explicit AI(Random& random) : _bid(random), _play(random) {}

    AIBid _bid;
    AIPlay _play;

    int ChooseBid(const MatchView& view) override;
    CardId ChooseCard(const MatchView& view) override;
    void OnBiddingEnded(const MatchView& view) override { _play.GetBid(view); }
    void OnMatchStarted() override { _play.Reset(); }

    // Some seat (any, this one and its partner included) is on a nil bid with no trick yet.
    static bool IsOpponentBidNil(const MatchView& view);
    // As above, but not counting seat `teamate`.
    static bool IsOpponentBidNilTeam(const MatchView& view, int teamate);
};

}  // namespace spades

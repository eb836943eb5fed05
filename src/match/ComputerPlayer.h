#pragma once
// How the match controller reaches the computer player of a seat. The computer players
// implement it; whoever builds the controller (the application, the simulator, tests)
// gives it one per seat. A player sees the match only through the seat's MatchView and
// decides; the controller records its bid, waits the move delay and plays its card.
#include <array>

#include "match/Cards.h"

namespace spades {

class MatchView;

class ComputerPlayer {
  public:
    virtual ~ComputerPlayer() = default;
    // The seat's bid for the round just dealt.
    virtual int ChooseBid(const MatchView& view) = 0;
    // The card the seat plays now; always one the trick rules accept.
    virtual CardId ChooseCard(const MatchView& view) = 0;
    // Every seat has bid: the round's play begins.
    virtual void OnBiddingEnded(const MatchView& view) = 0;
    // A new match: forget what carried over from the last one.
    virtual void OnMatchStarted() = 0;
};

// The computer player of each seat (seat 0's drives the simulator and the autoplay).
using ComputerPlayers = std::array<ComputerPlayer*, 4>;

}  // namespace spades

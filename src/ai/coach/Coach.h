#pragma once
// The coach as a seat's computer player (the simulator's `Expert`): it copies what the seat
// may see into a CoachView and runs the search of CoachSearch on it, with an iteration budget
// and a seed drawn from its own generator, which each new match seeds from the match's. So a
// match with coach seats replays from its seed like any other, and the coach never reads a
// hand but its own.
#include <cstdint>

#include "ai/coach/CoachSearch.h"
#include "ai/coach/CoachView.h"
#include "match/ComputerPlayer.h"
#include "platform/Random.h"

namespace spades {

// What the coach may use for a seat's bid: its view without the bids already made, which
// nobody sees before bidding ends, and in the Blind Bid modes without its hand, which it bids
// before seeing.
CoachView BidView(const MatchView& view);

class Coach final : public ComputerPlayer {
  public:
    Coach(Random& match, int budget = kDefaultCoachBudget) : match_(&match), budget_(budget) {}

    int ChooseBid(const MatchView& view) override;
    CardId ChooseCard(const MatchView& view) override;
    void OnBiddingEnded(const MatchView&) override {}
    void OnMatchStarted() override { own_.Seed(match_->NextBits()); }

    int Budget() const { return budget_; }

  private:
    Random* match_;
    Random own_;
    int budget_;
};

}  // namespace spades

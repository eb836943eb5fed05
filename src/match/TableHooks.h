#pragma once
// How the match controller reaches the screen. The table controller implements this for the
// window; the simulator implements a small version that bids and plays for seat 0 and goes on
// between rounds. The engine only announces: nothing here can change the rules' outcome except
// the three flow hooks, which hand control to the table and get it back through the
// controller's own operations (EndOfBidding, NewRound).
#include "match/Cards.h"

namespace spades {

class TableHooks {
  public:
    virtual ~TableHooks() = default;

    // Flow. The human's bid panel opens; the table answers with the seat's Bid() and then
    // GameController::EndOfBidding(). Called inside the deal, before seats 1-3 have bid, so
    // the answer must come on a later frame.
    virtual void EnableBidPanel() = 0;
    // 2 s after a round that did not end the match: the status panel, whose continue control
    // calls GameController::NewRound().
    virtual void EnableStatusPanel() = 0;
    // 2 s after the round that ended the match: the result sequence.
    virtual void SetDeadPanel() = 0;

    // Refreshers: read the controller and the seats and redraw.
    virtual void SetPointText() {}
    virtual void SetBidText() {}
    virtual void SetBagText() {}
    virtual void SetTargetHolder() {}
    virtual void SetCampaign() {}   // the target score text
    virtual void ResetBidText() {}  // start of the staggered bid-and-trick reveal
    virtual void ShowPanel(bool /*shown*/) {}
    virtual void HideBidPanel() {}

    // Announcements, for motion and sound.
    virtual void PlayShuffleAnim() {}
    // A table that shows no cards (the simulator's) says so: the deal then waits its 32 card
    // flights' whole time at once instead of announcing each (the hands come at the same
    // moment), and the seats keep no card objects. The rules read only the card masks, so a
    // match goes the same either way.
    virtual bool ShowsCards() const { return true; }
    virtual void OnDealFlight(int /*seat*/) {}
    virtual void OnHandsDealt() {}  // hands sorted and card objects made; seats about to bid
    virtual void PlayBreakOnAnim() {}
    virtual void OnCardPlayed(int /*seat*/, CardId /*card*/) {}
    virtual void OnTrickWon(int /*winner*/) {}
    virtual void OnTrickCleared(int /*winner*/) {}
    // The human's turn check has run (once a turn, after the hints); it runs too for the winner
    // of a round's last trick, who then holds no card.
    virtual void OnHumanTurn() {}
    virtual void OnHumanCardsChanged() {}  // tint, face or layout of the human's cards
    virtual void OnRoundScored() {}
};

}  // namespace spades

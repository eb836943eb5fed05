#pragma once
// What the match engine asks of the scripted first match: fixed hands and preset bids, the
// card each computer seat plays in each trick, and the hints between tricks. The tutorial
// screen implements it; the engine consults it only while the tutorial is active.
#include "match/Cards.h"

namespace spades {

class GameController;

class TutorialScript {
  public:
    virtual ~TutorialScript() = default;
    // Fills the hands and preset bids and sets the tutorial's target (called at screen open).
    virtual void InitialTutorial(GameController& game) = 0;
    // The card `seat` plays in the trick being played.
    virtual CardId ScriptedCard(int seat) const = 0;
    virtual void OnTrickCompleted() = 0;  // the turn counter goes up
    virtual void OnHumanBid() = 0;        // switch from the bidding hint to the play hint
    virtual void OnTrickPauseEnd() = 0;   // show the next hint while the human holds cards
};

}  // namespace spades

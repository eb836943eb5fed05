#pragma once
// The computer-player driver of one seat: its strength, its card objects, the bid when the
// cards are dealt and, on its turn, a short random wait and then the card of its play
// strategy, played through the same touch entry a human uses. The human seat has one too,
// for its list of card objects (and the simulator drives seat 0 with it).
#include <vector>

#include "match/Card.h"
#include "platform/Routine.h"
#include "vocab/AILevel.h"

namespace spades {

class AIBid;
class AIPlay;
class PlayerController;

class AI {
  public:
    PlayerController* _controller = nullptr;
    AILevel ai = AILevel::Lv1;
    std::vector<Card> deckList;
    AIBid* _bid = nullptr;
    AIPlay* _play = nullptr;

    void ClearCardList() { deckList.clear(); }
    // The bid of the seat's strategy for the mode, recorded with the seat's Bid().
    void _Bid();
    // The bid the strategy would make, without recording it.
    int ChooseBid() const;
    // The card the strategy plays now (tutorial: the scripted one).
    CardId ChooseCard() const;
    // Wait 0.15 to 1.0 s of game time, then play ChooseCard().
    Routine _PlayCard();
    void PlayCardWithID(CardId id);

    // Some seat (any, this one and its partner included) is on a nil bid with no trick yet.
    bool IsOpponentBidNil() const;
    // As above, but not counting seat `teamate`.
    bool IsOpponentBidNilTeam(int teamate) const;
};

}  // namespace spades

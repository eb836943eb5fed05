#pragma once
// The card-play strategies of a computer seat, one routine for the solo-scored modes and one
// for the partnership modes. The choice depends on the seat's bid and tricks (nil, made,
// open), its place in the trick, its strength, whether some seat is on an intact nil, and a
// little chance. Every branch returns a card the trick rules accept: the driver relies on it.
#include <cstdint>
#include <vector>

#include "match/Cards.h"

namespace spades {

class AI;
class PlayerController;

class AIPlay {
  public:
    AI* _aiController = nullptr;
    PlayerController* _controller = nullptr;
    CurrentCard _currentCard = CurrentCard::Any;
    std::vector<std::int32_t> cardList;  // candidate suits of the last random pick
    std::vector<std::int32_t> bidList;   // the other three seats' bids, in seat order
    bool _notSpade = false;

    CardId _PlayCard();
    CardId _PlayCardTeamMode();

    CardId BidNil();
    CardId TrickEnough();
    CardId OpponentBidNil();
    CardId PlayMinRandom();
    CardId PlayMaxRandom();
    CardId PlayMinOfSuit(CurrentCard suit);
    CardId PlayMaxOfSuit(CurrentCard suit);

    void GetBid();
    void ClearCardList() { cardList.clear(); }
    void Reset();

  private:
    CardId Decide(bool partnership);
    CardId BeatOrDuck() const;
    CardId RandomPick(bool lowest, bool allowVoidSpade);
    int Position() const;
    bool Following() const { return _currentCard != CurrentCard::Any; }
    bool Void() const;
    CardId LowestSpade() const;
};

}  // namespace spades

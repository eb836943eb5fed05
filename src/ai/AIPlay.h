#pragma once
// The card-play strategies of a computer seat, one routine for the solo-scored modes and one
// for the partnership modes. The choice depends on the seat's bid and tricks (nil, made,
// open), its place in the trick, its strength, whether some seat is on an intact nil, and a
// little chance. Every branch returns a card the trick rules accept: the driver relies on it.
#include <cstdint>
#include <vector>

#include "match/Cards.h"

namespace spades {

class MatchView;
class Random;

class AIPlay {
  public:
    explicit AIPlay(Random& random) : random_(&random) {}

    CurrentCard _currentCard = CurrentCard::Any;
    std::vector<std::int32_t> cardList;  // candidate suits of the last random pick
    std::vector<std::int32_t> bidList;   // the other three seats' bids, in seat order
    bool _notSpade = false;

    CardId _PlayCard(const MatchView& view);
    CardId _PlayCardTeamMode(const MatchView& view);

    CardId BidNil(const MatchView& view);
    CardId TrickEnough(const MatchView& view);
    CardId OpponentBidNil(const MatchView& view);
    CardId PlayMinRandom(const MatchView& view);
    CardId PlayMaxRandom(const MatchView& view);
    CardId PlayMinOfSuit(const MatchView& view, CurrentCard suit);
    CardId PlayMaxOfSuit(const MatchView& view, CurrentCard suit);

    void GetBid(const MatchView& view);
    void ClearCardList() { cardList.clear(); }
    void Reset();

  private:
    CardId Decide(const MatchView& view, bool partnership);
    CardId BeatOrDuck(const MatchView& view) const;
    CardId RandomPick(const MatchView& view, bool lowest, bool allowVoidSpade);
    bool Following() const { return _currentCard != CurrentCard::Any; }
    bool Void(const MatchView& view) const;

    Random* random_;
};

}  // namespace spades

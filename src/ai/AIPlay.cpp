#include "ai/AIPlay.h"

#include <algorithm>

#include "ai/AI.h"
#include "match/CardMask.h"
#include "match/GameController.h"

namespace spades {

namespace {
using L = AILevel;

CardId Lowest(const std::vector<CardId>& hand, CurrentCard suit) {
    return CardMask(hand).LowestIn(suit);
}
CardId Highest(const std::vector<CardId>& hand, CurrentCard suit) {
    return CardMask(hand).HighestIn(suit);
}
bool Holds(const std::vector<CardId>& hand, CurrentCard suit) {
    return CardMask(hand).HasSuit(suit);
}
}  // namespace

void AIPlay::Reset() {
    _currentCard = CurrentCard::Any;
    cardList.clear();
    bidList.clear();
    _notSpade = false;
}

void AIPlay::GetBid() {
    bidList.clear();
    const GameController& g = *_controller->game;
    for (int i = 0; i < 4; ++i)
        if (i != _controller->playerId)
            bidList.push_back(g.listPlayer[static_cast<std::size_t>(i)].controller.bid);
}

int AIPlay::Position() const {
    return _controller->game->roundCount;
}

bool AIPlay::Void() const {
    return _currentCard == CurrentCard::Any && Position() != 0;
}

CardId AIPlay::LowestSpade() const {
    return Lowest(_controller->playerDeck, CurrentCard::Spade);
}

CardId AIPlay::PlayMinOfSuit(CurrentCard suit) {
    if (suit == CurrentCard::Any) return PlayMinRandom();
    return Lowest(_controller->playerDeck, suit);
}

CardId AIPlay::PlayMaxOfSuit(CurrentCard suit) {
    if (suit == CurrentCard::Any) return PlayMaxRandom();
    return Highest(_controller->playerDeck, suit);
}

CardId AIPlay::RandomPick(bool lowest, bool allowVoidSpade) {
    const std::vector<CardId>& hand = _controller->playerDeck;
    if (hand.empty()) return 0;
    cardList.clear();
    const bool nonSpade = _controller->HasNonSpade();
    const bool spade = _controller->HasSpade();
    if (!nonSpade) {
        cardList.push_back(static_cast<std::int32_t>(CurrentCard::Spade));
        _notSpade = false;
    }
    for (const CurrentCard suit : {CurrentCard::Heart, CurrentCard::Diamond, CurrentCard::Club})
        if (Holds(hand, suit)) cardList.push_back(static_cast<std::int32_t>(suit));
    const bool any = _currentCard == CurrentCard::Any;
    const bool broken = _controller->game->breakOn;
    if ((spade && Position() == 0 && !nonSpade) ||
        (allowVoidSpade && !nonSpade && any && !_notSpade) ||
        (spade && any && !_notSpade && broken))
        cardList.push_back(static_cast<std::int32_t>(CurrentCard::Spade));
    const int pick = _controller->game->Rng().Int(0, static_cast<int>(cardList.size()));
    const auto suit = static_cast<CurrentCard>(cardList[static_cast<std::size_t>(pick)]);
    return lowest ? Lowest(hand, suit) : Highest(hand, suit);
}

CardId AIPlay::PlayMinRandom() {
    return RandomPick(true, true);
}

CardId AIPlay::PlayMaxRandom() {
    return RandomPick(false, false);
}

CardId AIPlay::BeatOrDuck() const {
    const GameController& g = *_controller->game;
    const CardId mine = Highest(_controller->playerDeck, _currentCard);
    CardId onTable = 0;
    for (const CardId c : g.currentStack)
        if (c != 0 && SuitOf(c) == _currentCard) onTable = std::max(onTable, c);
    return mine > onTable ? mine : Lowest(_controller->playerDeck, _currentCard);
}

CardId AIPlay::BidNil() {
    const L level = _aiController->ai;
    if (AtLeast(level, L::Lv3) && !_controller->HasNonSpade()) return LowestSpade();
    if (AtLeast(level, L::Lv3) && Void()) _notSpade = true;
    if (Following()) return Lowest(_controller->playerDeck, _currentCard);
    return PlayMinRandom();
}

CardId AIPlay::OpponentBidNil() {
    if (Position() == 0 || !Following()) return PlayMinRandom();
    return Lowest(_controller->playerDeck, _currentCard);
}

CardId AIPlay::TrickEnough() {
    const L level = _aiController->ai;
    const std::vector<CardId>& hand = _controller->playerDeck;
    if (_aiController->IsOpponentBidNil()) {
        if (Following()) return Lowest(hand, _currentCard);
        return PlayMinRandom();
    }
    if (level == L::Lv5 && !bidList.empty() &&
        *std::max_element(bidList.begin(), bidList.end()) >= 7) {
        const bool spade = _controller->HasSpade();
        if (spade && _controller->game->breakOn && _currentCard == CurrentCard::Any)
            return Highest(hand, CurrentCard::Spade);
        if (Following()) return Highest(hand, _currentCard);
        return PlayMaxRandom();
    }
    if (AtLeast(level, L::Lv3) && !_controller->HasNonSpade()) return LowestSpade();
    if (Position() == 0) return PlayMinRandom();
    if (Following()) return Lowest(hand, _currentCard);
    return PlayMinRandom();
}

CardId AIPlay::_PlayCard() {
    return Decide(false);
}

CardId AIPlay::_PlayCardTeamMode() {
    return Decide(true);
}

CardId AIPlay::Decide(bool partnership) {
    PlayerController& me = *_controller;
    const GameController& g = *me.game;
    const L level = _aiController->ai;
    _currentCard = me.CheckCard();

    if (me.bid == 0) return BidNil();

    bool made = me.trick >= me.bid;
    int partner = (me.playerId + 2) % 4;
    if (partnership) {
        const PlayerController& mate = g.listPlayer[static_cast<std::size_t>(partner)].controller;
        made = me.trick + mate.trick >= me.bid + mate.bid;
    }
    if (made) return TrickEnough();

    const bool opponentNil = partnership ? _aiController->IsOpponentBidNilTeam(partner)
                                         : _aiController->IsOpponentBidNil();
    const bool nonSpade = me.HasNonSpade();
    const bool hasSpade = me.HasSpade();
    const bool isVoid = Void();
    const int p = Position();

    if (p == 0) {
        if (opponentNil) return OpponentBidNil();
        if (!nonSpade) return LowestSpade();
        _notSpade = true;
        return PlayMaxRandom();
    }
    if (p == 1 || p == 2) {
        if (level == L::Lv5 && opponentNil) return OpponentBidNil();
        const bool noFace = IsNoFace(g.gameMode);
        const int needed = noFace ? (partnership ? 3 : 2) : (partnership ? 5 : 4);
        if (level == L::Lv5 && isVoid && me.bid >= needed)
            return hasSpade ? LowestSpade() : PlayMinRandom();
        if (AtLeast(level, L::Lv4) && isVoid && nonSpade) {
            _notSpade = true;
            return PlayMinRandom();
        }
        if (AtLeast(level, L::Lv3) && isVoid) return hasSpade ? LowestSpade() : PlayMinRandom();
        if (AtLeast(level, L::Lv2) && Following()) return BeatOrDuck();
        if (Following()) return Highest(me.playerDeck, _currentCard);
        _notSpade = false;
        return PlayMinRandom();
    }
    if (opponentNil) return OpponentBidNil();
    if (level == L::Lv5 && isVoid) return hasSpade ? LowestSpade() : PlayMinRandom();
    if ((level == L::Lv4 || level == L::Lv3) && isVoid) {
        _notSpade = false;
        return PlayMinRandom();
    }
    if (AtLeast(level, L::Lv2) && Following()) return BeatOrDuck();
    if (level == L::Lv2) {
        _notSpade = false;
        return PlayMinRandom();
    }
    if (isVoid) return PlayMaxRandom();
    return Highest(me.playerDeck, _currentCard);
}

}  // namespace spades

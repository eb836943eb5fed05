#include "ai/AI.h"

#include "ai/AIBid.h"
#include "ai/AIPlay.h"
#include "match/GameController.h"
#include "match/TutorialScript.h"

namespace spades {

int AI::ChooseBid() const {
    switch (_controller->game->gameMode) {
        case GameMode::SuicideSolo:
        case GameMode::SuicideTeam:
            return _bid->BidSuicide();
        case GameMode::NoFaceSolo:
        case GameMode::NoFaceTeam:
            return _bid->BidNoface();
        case GameMode::WhizSolo:
        case GameMode::WhizTeam:
            return _bid->BidWhiz();
        case GameMode::BlindBidSolo:
        case GameMode::BlindBidTeam:
            return _bid->BlindBid();
        default:
            return _bid->BidSolo();
    }
}

void AI::_Bid() {
    if (_controller->game->TutorialMatch()) return;
    _controller->Bid(ChooseBid());
}

CardId AI::ChooseCard() const {
    GameController& g = *_controller->game;
    if (g.TutorialMatch()) return g.tutorialScript->ScriptedCard(_controller->playerId);
    return IsSoloScored(g.gameMode) ? _play->_PlayCard() : _play->_PlayCardTeamMode();
}

Routine AI::_PlayCard() {
    co_await WaitForSeconds{_controller->game->Rng().Fraction(0.15f, 1.0f)};
    PlayCardWithID(ChooseCard());
}

void AI::PlayCardWithID(CardId id) {
    for (const Card& c : deckList)
        if (c.cardId == id) {
            _controller->TouchCard(id);
            return;
        }
}

bool AI::IsOpponentBidNil() const {
    return IsOpponentBidNilTeam(-1);
}

bool AI::IsOpponentBidNilTeam(int teamate) const {
    GameController& g = *_controller->game;
    for (int i = 0; i < 4; ++i) {
        if (i == teamate) continue;
        const PlayerController& p = g.Player(i);
        if (p.bid == 0 && p.trick == 0) return true;
    }
    return false;
}

}  // namespace spades

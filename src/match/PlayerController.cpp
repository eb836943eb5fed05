#include "match/PlayerController.h"

#include <algorithm>

#include "ai/AI.h"
#include "match/GameController.h"
#include "match/Scoring.h"
#include "match/TableHooks.h"
#include "match/TutorialScript.h"
#include "vocab/ExtensionForNumber.h"

namespace spades {

namespace EFN = ExtensionForNumber;

namespace {
constexpr double kMinPlayGap = 0.1;  // seconds between two play attempts of one seat

bool FollowsSuit(CurrentCard suit, CardId value) {
    return suit != CurrentCard::Any && SuitOf(value) == suit;
}
}  // namespace

void PlayerController::Reset() {
    playerDeck.clear();
    trick = bid = bag = point = lastPoint = 0;
    currentCard = CurrentCard::Any;
    canPlay = true;
    lastPlay = -1e9;
}

bool PlayerController::IsLeader() const {
    return playerId == game->firstPlayer;
}

bool PlayerController::HasNonSpade() const {
    return !playerDeck.empty() && playerDeck.front() < kFirstSpade;  // the hand is sorted
}

bool PlayerController::HasSpade() const {
    return !playerDeck.empty() && playerDeck.back() >= kFirstSpade;  // the hand is sorted
}

int PlayerController::SpadeCount() const {
    return EFN::FindNumberOfItemInRange(playerDeck, 39, 53);
}

void PlayerController::Update() {
    GameController& g = *game;
    if (g.currentPlayer != playerId || g.state != GameState::Play || !canPlay) return;
    if (isAI) {
        if (playerDeck.empty()) return;
        canPlay = false;
        g.Loop().Routines().Start(ai->_PlayCard(), &g);
    } else {
        canPlay = false;
        SuggestionCard();
        g.table->OnHumanTurn();
    }
}

CurrentCard PlayerController::CheckCard() const {
    if (IsLeader()) return CurrentCard::Any;
    const CurrentCard led = game->approx;
    const bool holds = EFN::FindNumberOfItemInRange(playerDeck, SuitLow(led), SuitHigh(led)) > 0;
    return holds ? led : CurrentCard::Any;
}

void PlayerController::TouchCard(CardId cardId) {
    GameController& g = *game;
    if (g.currentPlayer != playerId) return;
    if (g.TutorialMatch() && !isAI) {
        if (cardId == g.tutorialScript->ScriptedCard(playerId)) PlayCard(cardId);
        return;
    }
    if (isAI || !playerDeck.empty()) PlayCard(cardId);
}

void PlayerController::PlayCard(CardId value) {
    GameController& g = *game;
    const double now = g.Now();
    if (now - lastPlay < kMinPlayGap) return;
    currentCard = CheckCard();
    lastPlay = now;
    if (g.currentPlayer != playerId || playerDeck.empty() || g.state != GameState::Play) return;
    if (std::find(playerDeck.begin(), playerDeck.end(), value) == playerDeck.end()) return;
    const bool leading = IsLeader();
    if (leading) g.FindingApprox(value);

    if (!FollowsSuit(currentCard, value)) {
        if (currentCard != CurrentCard::Any) return;  // holds the led suit but tried another
        if (IsSpade(value) && !g.breakOn) {
            if (leading && HasNonSpade()) return;  // spades not broken yet
            g.breakOn = true;
            g.table->PlayBreakOnAnim();
        }
    }

    // The card object leaves the hand for the trick.
    auto& objects = ai->deckList;
    const auto object = std::find_if(objects.begin(), objects.end(),
                                     [value](const Card& c) { return c.cardId == value; });
    Card played = object != objects.end() ? *object : Card::Of(value);
    if (object != objects.end()) objects.erase(object);
    played.MoveToCenter(cardPos);
    g.stackCard.push_back(played);
    g.table->OnCardPlayed(playerId, value);
    StackACard(value);
}

void PlayerController::StackACard(CardId value) {
    GameController& g = *game;
    if (g.currentPlayer != playerId || playerDeck.empty()) return;
    g.currentStack[static_cast<std::size_t>(playerId)] = value;
    playerDeck.erase(std::find(playerDeck.begin(), playerDeck.end(), value));
    if (g.roundCount < 3) {
        g.roundCount += 1;
        g.currentPlayer = (g.currentPlayer + 1) % 4;
    } else {
        g.FindMaxInStack();
        if (playerDeck.empty()) g.EndRound();
    }
    if (!isAI) RevealAllCards();
    canPlay = true;
    g.Loop().RequestFrame();
}

void PlayerController::InitialCard() {
    GameController& g = *game;
    trick = 0;
    ai->ClearCardList();
    const int size = static_cast<int>(playerDeck.size());
    const int upperRow = size - (IsNoFace(g.gameMode) ? 6 : 7);
    const bool faceUp = !isAI && !IsBlindBid(g.gameMode);
    for (int i = 0; i < size; ++i) {
        Card c = Card::Of(playerDeck[static_cast<std::size_t>(i)]);
        c.order = i;
        c.isUpperLine = !isAI && i < upperRow;
        c.faceUp = faceUp;
        c.touchable = !isAI;
        ai->deckList.push_back(c);
    }
    if (isAI && !g.TutorialMatch()) ai->_Bid();
    if (IsMirror(g.gameMode))
        Bid(0);
    else if (!isAI)
        g.table->EnableBidPanel();
    if (!isAI) g.table->OnHumanCardsChanged();
}

void PlayerController::Bid(int bidValue) {
    GameController& g = *game;
    if (IsMirror(g.gameMode)) {
        bid = SpadeCount();
        g.EndOfBidding();
        return;
    }
    bid = bidValue;
    if (!isAI && IsBlindBid(g.gameMode)) OpenCard();
    if (!isAI && g.TutorialMatch()) g.tutorialScript->OnHumanBid();
}

void PlayerController::OpenCard() {
    for (Card& c : ai->deckList)
        c.FaceUp();
    if (!isAI) game->table->OnHumanCardsChanged();
}

void PlayerController::SuggestionCard() {
    GameController& g = *game;
    if (IsLeader()) {
        const bool spadesAllowed = g.breakOn || !HasNonSpade();
        for (Card& c : ai->deckList)
            c.dimmed = !spadesAllowed && IsSpade(c.cardId);
    } else {
        const CurrentCard follow = CheckCard();
        if (follow != CurrentCard::Any)
            for (Card& c : ai->deckList)
                c.dimmed = SuitOf(c.cardId) != follow;
    }
    g.table->OnHumanCardsChanged();
}

void PlayerController::RevealAllCards() {
    for (Card& c : ai->deckList)
        c.dimmed = false;
    game->table->OnHumanCardsChanged();
}

void PlayerController::EndOfRound() {
    GameController& g = *game;
    if (IsPartnership(g.gameMode)) return;
    lastPoint = point;
    const Score s = ScoreSeat({point, bag}, bid, trick);
    point = s.point;
    bag = s.bag;
    if (EndsMatch(point, g.targetPoint)) g.gameOver = true;
}

}  // namespace spades

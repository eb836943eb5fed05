/*
 * Runs one seat: its turn, its bid, its hand and, in solo-scored modes, its score. On its turn
 * Update either starts a timer for a computer seat or marks the playable cards for the human; both
 * ways lead through TouchCard and PlayCard, which checks the rules, to StackACard, which puts the
 * card in the trick and passes the turn on. Whose turn it is, the led suit and the trick itself
 * live in the shared GameController, while canPlay keeps a seat from being prompted twice for one
 * turn.
 */
#include "match/PlayerController.h"

#include <algorithm>

#include "match/GameController.h"
#include "match/MatchRecorder.h"
#include "match/Scoring.h"
#include "match/TableHooks.h"
#include "match/TrickRules.h"
#include "match/TutorialScript.h"

namespace spades {

namespace {
// The gap is measured between attempts, so a refused card starts it too.
constexpr Micros kMinPlayGap = SecondsToMicros(0.1);  // between two play attempts of one seat
}  // namespace

void PlayerController::Reset() {
    playerDeck = {};
    deckList.clear();
    trick = bid = bag = point = lastPoint = 0;
    currentCard = CurrentCard::Any;
    canPlay = true;
    lastPlay = kNoPlay;
}

bool PlayerController::IsLeader() const {
    return playerId == game->firstPlayer;
}

// Does nothing until this seat is current in Play. Clearing canPlay makes the turn start once, not
// on every frame; StackACard sets it again after the card is down.
void PlayerController::Update() {
    GameController& g = *game;
    if (g.currentPlayer != playerId || g.state != GameState::Play || !canPlay) return;
    if (isAI) {
        if (playerDeck.empty()) return;
        canPlay = false;
        // The move delay, then the card of the seat's computer player.
        g.Loop().Routines().After(g.Rng().Fraction(0.15f, 1.0f), &g,
                                  [this] { PlayCardWithID(game->ComputerCard(playerId)); });
    } else {
        canPlay = false;
        SuggestionCard();
        g.table->OnHumanTurn();
    }
}

void PlayerController::PlayCardWithID(CardId id) {
    if (playerDeck.Has(id)) TouchCard(id);
}

// The leader gets Any because approx may still hold the suit of the previous trick.
CurrentCard PlayerController::LedSuit() const {
    return IsLeader() ? CurrentCard::Any : game->approx;
}

CurrentCard PlayerController::CheckCard() const {
    return TrickRules::SuitToFollow(playerDeck, LedSuit());
}

void PlayerController::TouchCard(CardId cardId) {
    GameController& g = *game;
    if (g.currentPlayer != playerId) return;
    // In the tutorial the human's touch counts only on the scripted card; other cards are ignored.
    if (g.TutorialMatch() && !isAI) {
        if (cardId == g.tutorialScript->ScriptedCard(playerId)) PlayCard(cardId);
        return;
    }
    if (isAI || !playerDeck.empty()) PlayCard(cardId);
}

void PlayerController::PlayCard(CardId value) {
    GameController& g = *game;
    const Micros now = g.Loop().Time();
    if (now - lastPlay < kMinPlayGap) return;
    const CardMask hand = playerDeck;
    const CurrentCard led = LedSuit();
    currentCard = TrickRules::SuitToFollow(hand, led);
    // Stored before the checks below, so a refused attempt also holds back the next one for 0.1 s.
    lastPlay = now;
    if (g.currentPlayer != playerId || hand.empty() || g.state != GameState::Play) return;
    if (!hand.Has(value)) return;
    // A refused lead still names the led suit; the next accepted lead names it again.
    if (led == CurrentCard::Any) g.FindingApprox(value);
    if (!TrickRules::IsLegal(hand, led, g.breakOn, value)) return;
    // Legality was tested with the old flag, so a spade that breaks spades is judged by the state
    // before it was played.
    if (TrickRules::BreaksSpades(value, led, g.breakOn)) {
        g.breakOn = true;
        g.table->PlayBreakOnAnim();
    }

    if (g.table->ShowsCards()) {
        // The card object leaves the hand for the trick. The objects lie in hand order, so the
        // card's place in the hand finds its object.
        auto& objects = deckList;
        // The clamp keeps the iterator within the list when it is shorter than the hand. If the
        // object at that place is another card, the list is searched by id, and if that fails too
        // a new object is made.
        auto object = objects.begin() + std::min(hand.IndexOf(value), objects.size());
        if (object == objects.end() || object->cardId != value)
            object = std::find_if(objects.begin(), objects.end(),
                                  [value](const Card& c) { return c.cardId == value; });
        Card& played =
            g.stackCard.emplace_back(object != objects.end() ? *object : Card::Of(value));
        // Erased only after the copy into stackCard, since the iterator is the source of that
        // copy.
        if (object != objects.end()) objects.erase(object);
        played.MoveToCenter(cardPos);
    }
    // Must come before StackACard, which changes roundCount and may finish the trick; the recorder
    // needs the count as it was before this card.
    if (MatchRecorder* r = g.Recording()) r->CardPlayed(g, playerId, value);
    g.table->OnCardPlayed(playerId, value);
    StackACard(value);
}

// Cards one to three raise roundCount and pass the turn, with seat 3 wrapping to seat 0. The
// fourth, arriving with roundCount at 3, settles the trick instead.
void PlayerController::StackACard(CardId value) {
    GameController& g = *game;
    if (g.currentPlayer != playerId || playerDeck.empty()) return;
    g.currentStack[static_cast<std::size_t>(playerId)] = value;
    g.roundPlays.push_back({playerId, value});
    playerDeck.Remove(value);
    if (g.roundCount < 3) {
        g.roundCount += 1;
        g.currentPlayer = (g.currentPlayer + 1) % 4;
    } else {
        g.FindMaxInStack();
        // Each seat plays one card per trick, so the last player's empty hand means the round is
        // finished. The trick is settled first so that it counts in the round.
        if (playerDeck.empty()) g.EndRound();
    }
    if (!isAI) RevealAllCards();
    canPlay = true;
    g.Loop().RequestFrame();
}

void PlayerController::InitialCard() {
    GameController& g = *game;
    trick = 0;
    // A new hand arms the turn check again: the human's last turn check may have found no card
    // (it won the last trick) and was never answered by a play.
    canPlay = true;
    const int size = static_cast<int>(playerDeck.size());
    // The lower row takes the last 7 cards, or 6 in the no-face modes: a hand of 13 puts 13 - 7 =
    // 6 in the upper row. A hand no larger than the lower row leaves the upper one empty.
    const int upperRow = size - (IsNoFace(g.gameMode) ? 6 : 7);
    const bool faceUp = !isAI && !IsBlindBid(g.gameMode);
    deckList.clear();
    if (g.table->ShowsCards()) {
        deckList.resize(playerDeck.size());
        int i = 0;
        for (const CardId id : playerDeck) {
            Card& c = deckList[static_cast<std::size_t>(i)];
            c.cardId = id;
            c.order = i;
            c.isUpperLine = !isAI && i < upperRow;
            c.faceUp = faceUp;
            c.touchable = !isAI;
            ++i;
        }
    }
    // The tutorial presets the computer seats' bids.
    if (isAI && !g.TutorialMatch()) Bid(g.ComputerBid(playerId));
    if (IsMirror(g.gameMode))
        Bid(0);
    else if (!isAI)
        g.table->EnableBidPanel();
    if (!isAI) g.table->OnHumanCardsChanged();
}

// Mirror ignores the value passed in and bids the number of spades held, so a hand with 3 spades
// bids 3 and one with none bids 0. The hand must be dealt before this is called.
void PlayerController::Bid(int bidValue) {
    GameController& g = *game;
    if (IsMirror(g.gameMode)) {
        bid = playerDeck.CountIn(CurrentCard::Spade);
        g.EndOfBidding();
        return;
    }
    bid = bidValue;
    // In the blind modes the human's cards stay face down until the bid is stored.
    if (!isAI && IsBlindBid(g.gameMode)) OpenCard();
    if (!isAI && g.TutorialMatch()) g.tutorialScript->OnHumanBid();
}

void PlayerController::OpenCard() {
    for (Card& c : deckList)
        c.FaceUp();
    if (!isAI) game->table->OnHumanCardsChanged();
}

void PlayerController::SuggestionCard() {
    GameController& g = *game;
    const CurrentCard led = LedSuit();
    // A void follower may play anything: its cards keep their tint.
    if (led == CurrentCard::Any || CheckCard() != CurrentCard::Any) {
        const CardMask legal = TrickRules::LegalCards(playerDeck, led, g.breakOn);
        for (Card& c : deckList)
            c.dimmed = !legal.Has(c.cardId);
    }
    g.table->OnHumanCardsChanged();
}

void PlayerController::RevealAllCards() {
    for (Card& c : deckList)
        c.dimmed = false;
    game->table->OnHumanCardsChanged();
}

// Partnership modes return at once, leaving point and bag untouched here. Otherwise the old score
// is kept in lastPoint before the new one replaces it. gameOver is only ever set here, so one seat
// ending the match is not undone by the next seat's scoring.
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

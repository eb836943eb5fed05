#pragma once
// One seat of the table: its hand, bid, tricks, solo score and bags, and the seat's side of
// the trick rules (which suit it must follow, the play attempt, putting a card into the
// trick). Seat 0 is the human; seats 1-3 are driven by their computer player, which the
// match controller asks for a bid and, after the move delay, for a card. A refused play
// attempt changes nothing and keeps the turn: there is no error to report.
#include <cstdint>
#include <vector>

#include "match/Card.h"
#include "match/CardMask.h"
#include "platform/Clock.h"
#include "vocab/AILevel.h"
#include "vocab/GameMode.h"

namespace spades {

class GameController;

class PlayerController {
  public:
    CardMask playerDeck;  // the hand (a set: it reads in ascending order)
    std::int32_t playerId = 0;
    std::int32_t trick = 0;
    Vec3 cardPos;  // the seat's spot in the trick
    std::int32_t bid = 0;
    std::int32_t bag = 0;
    std::int32_t point = 0;
    std::int32_t team = 0;
    bool isAI = false;
    CurrentCard currentCard = CurrentCard::Any;
    AILevel aiLevel = AILevel::Lv1;  // strength of the seat's computer player
    std::vector<Card> deckList;      // the card objects of the hand, in hand order (none when
                                     // the table shows no cards)
    std::int32_t lastPoint = 0;
    Vec3 position;  // where the seat sits; swept tricks fly here
    bool canPlay = true;
    static constexpr Micros kNoPlay = -SecondsToMicros(1e9);
    Micros lastPlay = kNoPlay;  // game time of the last play attempt

    GameController* game = nullptr;

    // Back to the state of a freshly created seat (a new match screen).
    void Reset();

    void Update();  // the per-frame turn check

    // The led suit as this seat sees it: Any when it leads.
    CurrentCard LedSuit() const;
    CurrentCard CheckCard() const;
    void PlayCard(CardId value);
    void StackACard(CardId value);
    // The touch entry of one of this seat's card objects (also a computer's chosen card).
    void TouchCard(CardId cardId);
    // Touches the seat's card `id`, if the seat holds it (how a chosen card is played).
    void PlayCardWithID(CardId id);

    void InitialCard();
    void Bid(int bidValue);
    void ClearBid() {
        bid = 0;
        trick = 0;
    }
    void OpenCard();
    void SuggestionCard();
    void RevealAllCards();
    void EndOfRound();

    bool IsLeader() const;
};

}  // namespace spades

#pragma once
// What a computer player may know of the match, seen from one seat: the mode, its own
// hand, strength and score, the bids and tricks of every seat, the scores and bags, the
// trick on the table and every card played so far in the round. Read-only, and cheap to
// make (a pointer and a seat): the controller makes one for each decision it asks of a
// seat's ComputerPlayer.
#include <array>
#include <cstdint>
#include <span>

#include "match/CardMask.h"
#include "match/GameController.h"
#include "match/TrickRules.h"
#include "vocab/AILevel.h"
#include "vocab/GameMode.h"

namespace spades {

class MatchView {
  public:
    MatchView(const GameController& game, int seat) : game_(&game), seat_(seat) {}

    int Seat() const { return seat_; }
    GameMode Mode() const { return game_->gameMode; }
    AILevel Level() const { return Me().aiLevel; }
    CardMask Hand() const { return Me().playerDeck; }
    // Own solo score and side (partnership modes keep scores per side in TeamPoint).
    std::int32_t Point() const { return Me().point; }
    int Team() const { return Me().team; }

    int Bid(int seat) const { return game_->Player(seat).bid; }
    int Tricks(int seat) const { return game_->Player(seat).trick; }
    const std::array<std::int32_t, 4>& TeamPoint() const { return game_->teamPoint; }
    const std::array<std::int32_t, 4>& TeamBag() const { return game_->teamBag; }
    std::int32_t NilBonus() const { return game_->nilBonus; }
    std::int32_t TargetPoint() const { return game_->targetPoint; }
    bool IsFirstRound() const { return game_->isFirstRound; }

    // Cards already in the current trick: 0 when this seat leads, 3 when it plays last.
    int Position() const { return game_->roundCount; }
    // The current trick's cards by seat, 0 where none lies yet.
    const std::array<CardId, 4>& Trick() const { return game_->currentStack; }
    // The led suit, Any when this seat leads.
    CurrentCard LedSuit() const { return Me().LedSuit(); }
    // The suit this seat must follow, Any when it leads or is void in the led suit.
    CurrentCard SuitToFollow() const { return TrickRules::SuitToFollow(Hand(), LedSuit()); }
    bool SpadesBroken() const { return game_->breakOn; }
    // The seat leading the current trick.
    int Leader() const { return game_->firstPlayer; }
    int CardsPerHand() const { return game_->numberCardsOfEachPlayer; }
    // This round's cards in play order with their seats, the current trick's last; the
    // leader of each trick is the seat of its first card.
    std::span<const SeatCard> Plays() const { return game_->roundPlays; }

  private:
    const PlayerController& Me() const { return game_->Player(seat_); }

    const GameController* game_;
    int seat_;
};

}  // namespace spades

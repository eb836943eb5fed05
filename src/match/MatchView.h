#pragma once
// What a computer player may know of the match, seen from one seat: the mode, its own
// hand, strength and score, the bids and tricks of every seat, the scores, and the trick
// on the table. Read-only, and cheap to make (a pointer and a seat): the controller makes
// one for each decision it asks of a seat's ComputerPlayer.
#include <array>
#include <cstdint>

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

  private:
    const PlayerController& Me() const { return game_->Player(seat_); }

    const GameController* game_;
    int seat_;
};

}  // namespace spades

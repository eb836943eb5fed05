#pragma once
// The headless table: answers the match controller's flow hooks the way a player would, with
// seat 0 driven by the computer routines at a chosen strength. It bids through the same
// Bid()/EndOfBidding() the bid panel uses, plays through the seat's touch entry the computer
// delay after the human's turn begins, presses continue on every status panel, and records the
// match.
#include <cstdint>

#include "match/GameController.h"
#include "match/TableHooks.h"
#include "sim/MatchRecord.h"

namespace spades {

class SimTable final : public TableHooks {
  public:
    SimTable(GameController& game, MatchRecord& record, bool recordRounds, int roundLimit);
    ~SimTable() override;

    bool Finished() const { return finished_; }

    void EnableBidPanel() override;
    void EnableStatusPanel() override;
    void SetDeadPanel() override;
    bool ShowsCards() const override { return false; }
    void OnHandsDealt() override;
    void OnCardPlayed(int seat, CardId card) override;
    void OnTrickWon(int winner) override;
    void OnRoundScored() override;
    void OnHumanTurn() override;

    // Game state at the start of the match, the base of the first round's tallies.
    void MatchStarted();

  private:
    void Fail(std::string why);

    GameController& game_;
    MatchRecord& record_;
    bool recordRounds_;
    int roundLimit_;
    bool finished_ = false;
    bool bidsTaken_ = false;
    TrickRecord trick_;
    std::array<std::int32_t, 4> prevPoint_{};
    std::array<std::int32_t, 4> prevBag_{};
};

}  // namespace spades

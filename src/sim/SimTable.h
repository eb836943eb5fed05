#pragma once
// The headless table: answers the match controller's flow hooks the way a player would, with
// seat 0 driven by the computer routines at a chosen strength. It bids through the same
// Bid()/EndOfBidding() the bid panel uses, plays through the seat's touch entry the computer
// delay after the human's turn begins, and presses continue on every status panel. The match
// is written down by the controller's recorder, whose record this table reads and fails.
#include <string>

#include "match/GameController.h"
#include "match/MatchRecord.h"
#include "match/TableHooks.h"

namespace spades {

class SimTable final : public TableHooks {
  public:
    SimTable(GameController& game, MatchRecord& record, int roundLimit);
    ~SimTable() override;

    bool Finished() const { return finished_; }

    void EnableBidPanel() override;
    void EnableStatusPanel() override;
    void SetDeadPanel() override { finished_ = true; }
    bool ShowsCards() const override { return false; }
    void OnHumanTurn() override;

  private:
    void Fail(std::string why);

    GameController& game_;
    MatchRecord& record_;
    int roundLimit_;
    bool finished_ = false;
};

}  // namespace spades

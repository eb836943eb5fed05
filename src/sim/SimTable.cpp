#include "sim/SimTable.h"

namespace spades {

SimTable::SimTable(GameController& game, MatchRecord& record, int roundLimit)
    : game_(game), record_(record), roundLimit_(roundLimit) {
    game_.table = this;
}

SimTable::~SimTable() {
    game_.Loop().Routines().StopAll(this);
}

void SimTable::Fail(std::string why) {
    record_.outcome = MatchEnd::Error;
    record_.error = std::move(why);
    finished_ = true;
}

void SimTable::EnableBidPanel() {
    // The panel opens inside the deal; the player answers on a later frame.
    game_.Loop().Routines().After(Micros{0}, this, [this] {
        game_.Player(0).Bid(game_.ComputerBid(0));
        game_.EndOfBidding();
    });
}

void SimTable::OnHumanTurn() {
    // The winner of a round's last trick is on turn with no card left until the next deal.
    if (game_.Player(0).playerDeck.empty()) return;
    // The card comes after the same move delay as a computer seat's.
    game_.Loop().Routines().After(game_.Rng().Fraction(0.15f, 1.0f), this, [this] {
        game_.Player(0).PlayCardWithID(game_.ComputerCard(0));
    });
}

void SimTable::EnableStatusPanel() {
    if (record_.roundCount >= roundLimit_) {
        Fail("match not ended after " + std::to_string(roundLimit_) + " rounds");
        return;
    }
    game_.NewRound();
}

}  // namespace spades

#include "sim/SimTable.h"

#include "match/Scoring.h"

namespace spades {

SimTable::SimTable(GameController& game, MatchRecord& record, bool recordRounds, int roundLimit)
    : game_(game), record_(record), recordRounds_(recordRounds), roundLimit_(roundLimit) {
    game_.table = this;
}

SimTable::~SimTable() {
    game_.Loop().Routines().StopAll(this);
}

void SimTable::MatchStarted() {
    prevPoint_ = game_.teamPoint;
    prevBag_ = game_.teamBag;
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

void SimTable::SetDeadPanel() {
    switch (MatchOutcome(game_.teamPoint, game_.gameMode)) {
        case Outcome::Win:
            record_.outcome = MatchEnd::Win;
            break;
        case Outcome::Lose:
            record_.outcome = MatchEnd::Lose;
            break;
        case Outcome::Draw:
            record_.outcome = MatchEnd::Draw;
            break;
    }
    record_.finalPoint = game_.teamPoint;
    finished_ = true;
}

void SimTable::OnHandsDealt() {
    bidsTaken_ = false;
    if (!recordRounds_) return;
    RoundRecord& round = record_.rounds.emplace_back();
    round.leader = game_.firstPlayer;
    for (int i = 0; i < 4; ++i) {
        round.hands[static_cast<std::size_t>(i)] = game_.Player(i).playerDeck.ToVector();
    }
    round.tricks.reserve(static_cast<std::size_t>(game_.numberCardsOfEachPlayer));
}

void SimTable::OnCardPlayed(int seat, CardId card) {
    if (!recordRounds_) return;
    RoundRecord& round = record_.rounds.back();
    if (!bidsTaken_) {
        for (int i = 0; i < 4; ++i)
            round.bids[static_cast<std::size_t>(i)] = game_.Player(i).bid;
        bidsTaken_ = true;
    }
    if (game_.roundCount == 0) trick_ = TrickRecord{seat, {}, 0};
    trick_.cards[static_cast<std::size_t>(seat)] = card;
}

void SimTable::OnTrickWon(int winner) {
    if (!recordRounds_) return;
    trick_.winner = winner;
    record_.rounds.back().tricks.push_back(trick_);
}

void SimTable::OnRoundScored() {
    ++record_.roundCount;
    const bool partnership = IsPartnership(game_.gameMode);
    for (int i = 0; i < 4; ++i) {
        const PlayerController& p = game_.Player(i);
        if (p.bid != 0) continue;
        (p.trick == 0 ? record_.nilMade : record_.nilFailed) += 1;
    }
    // The penalties of this round, scored again from the state before it.
    for (int side = 0; side < (partnership ? 2 : 4); ++side) {
        const auto s = static_cast<std::size_t>(side);
        const PlayerController& a = game_.Player(side);
        const Score before{prevPoint_[s], prevBag_[s]};
        if (partnership) {
            const PlayerController& b = game_.Player(side + 2);
            record_.bagPenalties +=
                ScoreSide(before, a.bid, a.trick, b.bid, b.trick, game_.nilBonus).penalties;
        } else {
            record_.bagPenalties += ScoreSeat(before, a.bid, a.trick).penalties;
        }
    }
    prevPoint_ = game_.teamPoint;
    prevBag_ = game_.teamBag;
    if (!recordRounds_) return;
    RoundRecord& round = record_.rounds.back();
    for (int i = 0; i < 4; ++i)
        round.taken[static_cast<std::size_t>(i)] = game_.Player(i).trick;
    round.teamPoint = game_.teamPoint;
    round.teamBag = game_.teamBag;
}

}  // namespace spades

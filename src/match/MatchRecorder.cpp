/*
 * Builds one MatchRecord from calls made as the match goes on, reading hands, bids and scores from
 * the controller at each call. The calls build on one another: a deal opens the round that later
 * cards, tricks and scores are added to, and a trick is gathered in trick_ until its winner is
 * known. The tallies are kept in either mode, while round details are stored only when rounds_ is
 * set.
 */
#include "match/MatchRecorder.h"

#include "match/GameController.h"
#include "match/Scoring.h"

namespace spades {

void MatchRecorder::MatchStarted(const GameController& game) {
    // A fresh record drops the last match's rounds, tallies and outcome; only the number and seed
    // are carried over.
    MatchRecord next;
    next.match = record.match;
    next.seed = record.seed;
    next.mode = game.gameMode;
    next.target = game.CurrentProfile().targetPoint;
    next.nilBonus = game.nilBonus;
    if (game.gameMode == GameMode::flashMode) next.limitRound = game.kind.eventProfile.limitRound;
    for (std::size_t i = 0; i < 4; ++i)
        next.levels[i] = LevelName(game.listPlayer[i].aiLevel);
    record = std::move(next);
    prevPoint_ = game.teamPoint;
    prevBag_ = game.teamBag;
}

void MatchRecorder::HandsDealt(const GameController& game) {
    // Cleared so that the first card of the new round copies the bids again.
    bidsTaken_ = false;
    if (!rounds_) return;
    RoundRecord& round = record.rounds.emplace_back();
    round.leader = game.firstPlayer;
    for (std::size_t i = 0; i < 4; ++i)
        round.hands[i] = game.listPlayer[i].playerDeck.ToVector();
    round.tricks.reserve(static_cast<std::size_t>(game.numberCardsOfEachPlayer));
}

void MatchRecorder::CardPlayed(const GameController& game, int seat, CardId card) {
    if (!rounds_) return;
    RoundRecord& round = record.rounds.back();
    // Every bid is in before the round's first card.
    if (!bidsTaken_) {
        for (std::size_t i = 0; i < 4; ++i)
            round.bids[i] = game.listPlayer[i].bid;
        bidsTaken_ = true;
    }
    // roundCount is still the number of cards lying before this one, so 0 marks the lead, and this
    // seat becomes the trick's leader.
    if (game.roundCount == 0) trick_ = TrickRecord{seat, {}, 0};
    trick_.cards[static_cast<std::size_t>(seat)] = card;
}

void MatchRecorder::TrickWon(int winner) {
    if (!rounds_) return;
    trick_.winner = winner;
    record.rounds.back().tricks.push_back(trick_);
}

void MatchRecorder::RoundScored(const GameController& game) {
    ++record.roundCount;
    const bool partnership = IsPartnership(game.gameMode);
    for (const PlayerController& p : game.listPlayer) {
        // A bid of 0 counts as a nil: made with no tricks, failed with one or more.
        if (p.bid != 0) continue;
        (p.trick == 0 ? record.nilMade : record.nilFailed) += 1;
    }
    // The penalties of this round, scored again from the state before it.
    for (int side = 0; side < (partnership ? 2 : 4); ++side) {
        const auto s = static_cast<std::size_t>(side);
        const PlayerController& a = game.Player(side);
        const Score before{prevPoint_[s], prevBag_[s]};
        if (partnership) {
            const PlayerController& b = game.Player(side + 2);
            record.bagPenalties +=
                ScoreSide(before, a.bid, a.trick, b.bid, b.trick, game.nilBonus).penalties;
        } else {
            record.bagPenalties += ScoreSeat(before, a.bid, a.trick).penalties;
        }
    }
    // This round's totals become the base for the next, so the call must come once per round,
    // after teamPoint and teamBag are updated.
    prevPoint_ = game.teamPoint;
    prevBag_ = game.teamBag;
    if (!rounds_) return;
    RoundRecord& round = record.rounds.back();
    for (std::size_t i = 0; i < 4; ++i)
        round.taken[i] = game.listPlayer[i].trick;
    round.teamPoint = game.teamPoint;
    round.teamBag = game.teamBag;
}

void MatchRecorder::MatchEnded(const GameController& game) {
    switch (MatchOutcome(game.teamPoint, game.gameMode)) {
        case Outcome::Win:
            record.outcome = MatchEnd::Win;
            break;
        case Outcome::Lose:
            record.outcome = MatchEnd::Lose;
            break;
        case Outcome::Draw:
            record.outcome = MatchEnd::Draw;
            break;
    }
    record.finalPoint = game.teamPoint;
    if (onEnded) onEnded(record);
}

}  // namespace spades

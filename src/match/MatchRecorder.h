#pragma once
// Writes a match down as it is played. The match controller feeds it at the start, each deal,
// card, trick and scoring, and the end (the scoring that decides the match), in every match
// but the scripted tutorial; the simulator's --log and the window's --record both come from
// here, so they are one format. Whoever attaches it sets the record's match number and seed;
// the rest is read from the controller. A match left before it is decided is never
// completed: nothing is handed on.
#include <array>
#include <cstdint>
#include <functional>

#include "match/Cards.h"
#include "match/MatchRecord.h"

namespace spades {

class GameController;

class MatchRecorder {
  public:
    // `rounds`: every deal, bid and trick besides the tallies (off for the quick summaries).
    explicit MatchRecorder(bool rounds = true) : rounds_(rounds) {}

    MatchRecord record;
    // Hears each match that ended, its record complete.
    std::function<void(const MatchRecord&)> onEnded;

    // The match's settings and seats, after the controller set them up; starts a new record
    // (the match number and the seed stay).
    void MatchStarted(const GameController& game);
    void HandsDealt(const GameController& game);
    void CardPlayed(const GameController& game, int seat, CardId card);
    void TrickWon(int winner);
    void RoundScored(const GameController& game);
    void MatchEnded(const GameController& game);

  private:
    bool rounds_;
    bool bidsTaken_ = false;
    TrickRecord trick_;
    // The scores before this round, the base of its bag penalties.
    std::array<std::int32_t, 4> prevPoint_{};
    std::array<std::int32_t, 4> prevBag_{};
};

}  // namespace spades

#pragma once
// Runs whole matches through the real GameController on a virtual clock, every seat driven by
// the computer routines, and sums them up. One match is one fresh world (clock, generator,
// store, controller), so matches do not leak into each other and any one replays from its
// seed alone.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ai/coach/CoachSearch.h"
#include "match/MatchRecord.h"
#include "sim/SeatPlayer.h"
#include "vocab/GameMode.h"

namespace spades {

struct SimOptions {
    GameMode mode = GameMode::ClassicSolo;
    std::array<SeatPlayer, 3> bots{AILevel::Lv5, AILevel::Lv5, AILevel::Lv5};  // bot1..bot3
    SeatPlayer human = AILevel::Lv5;                                           // seat 0
    int coachBudget = kDefaultCoachBudget;  // playouts per decision of an Expert seat
    int target = 250;
    int limitRound = 5;  // flashMode only
    int matches = 1;
    std::uint64_t seed = 1;
    int nilBonus = 200;
    int roundLimit = 1000;  // a match still going after this many rounds is an error
};

// The seat of the level profile's bot `bot` (0 for bot1): seats 1, 2, 3 in the solo-scored
// modes; in the partnership modes bot1 sits opposite seat 0, bot2 and bot3 at its sides.
constexpr int BotSeat(GameMode mode, int bot) {
    return IsPartnership(mode) ? (bot == 0 ? 2 : bot == 1 ? 1 : 3) : bot + 1;
}

MatchRecord RunMatch(const SimOptions& options, int index, bool recordRounds);

// Every match of a run, played on `jobs` threads; `take` gets each record on the calling
// thread in match order. A match depends on its index alone, so the records are the same for
// any number of threads; a few blocks of records per thread at most wait to be taken.
void RunMatches(const SimOptions& options, int jobs, bool recordRounds,
                const std::function<void(const MatchRecord&)>& take);

struct Summary {
    GameMode mode = GameMode::ClassicSolo;
    int matches = 0;
    int errors = 0;
    int wins = 0;  // seat 0 (solo-scored) or side 0 (partnership)
    int draws = 0;
    int losses = 0;
    std::array<int, 4> winsBySide{};  // seats in solo-scored modes, sides 0 and 1 otherwise
    long long rounds = 0;
    int nilMade = 0;
    int nilFailed = 0;
    int bagPenalties = 0;

    void Add(const MatchRecord& record);
    double MeanRounds() const;
    // The summary as one JSON object, opened by the arguments of the run (mode, strengths,
    // target, round limit, seed, matches), so a saved summary says how it was made.
    Json ToJson(const SimOptions& run) const;
    // The summary as a two-column table.
    std::string ToText() const;
};

}  // namespace spades

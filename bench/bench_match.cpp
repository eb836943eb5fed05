// Whole matches through the real GameController on the virtual clock, one computer decision,
// and one deal. Run pinned to one core: scripts/bench.
#include <benchmark/benchmark.h>

#include "ai/ComputerSeats.h"
#include "match/GameController.h"
#include "match/MatchView.h"
#include "platform/FrameLoop.h"
#include "sim/MatchRunner.h"

namespace {

using namespace spades;

// Each iteration plays the next match index, counted from 0 again whenever the library re-enters
// the function to settle its iteration count, so two runs of equal length play the same indices.
void WholeMatch(benchmark::State& state, GameMode mode) {
    SimOptions options;
    options.mode = mode;
    int index = 0;
    long long rounds = 0;
    for (auto _ : state) {
        const MatchRecord record = RunMatch(options, index++, false);
        if (record.outcome == MatchEnd::Error) state.SkipWithError(record.error.c_str());
        rounds += record.roundCount;
        benchmark::DoNotOptimize(record.finalPoint);
    }
    // A rate counter is divided by the measured time when reported: 200 matches in 2 s show as
    // 100.
    state.counters["matches/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // A plain mean, not a rate. The floor of 1 keeps the division defined when no iteration ran.
    state.counters["rounds/match"] =
        static_cast<double>(rounds) /
        static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}

void BM_ClassicSoloMatch(benchmark::State& state) {
    WholeMatch(state, GameMode::ClassicSolo);
}
void BM_ClassicTeamMatch(benchmark::State& state) {
    WholeMatch(state, GameMode::ClassicTeam);
}
BENCHMARK(BM_ClassicSoloMatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClassicTeamMatch)->Unit(benchmark::kMicrosecond);

// A world in the middle of a trick: seat 2 follows a heart lead after seat 1's heart.
struct DecisionWorld {
    // Declaration order is construction order: the loop needs the clock, the computers need the
    // random source, and the game takes all of these but the clock directly, so it must stay last.
    VirtualClock clock;
    FrameLoop loop{clock};
    Random random{7};
    MemoryKeyValueStore store;
    ComputerSeats computers{random};
    GameController game{loop, random, store, computers.Players()};

    DecisionWorld() {
        game.gameMode = GameMode::ClassicSolo;
        // Teams are set after the mode, here and again wherever a benchmark changes the mode.
        game.SetPlayerTeam();
        const std::vector<std::vector<CardId>> hands = {
            {2, 5, 9, 15, 18, 22, 28, 30, 35, 41, 44, 47},
            {1, 6, 10, 14, 19, 23, 27, 31, 36, 40, 45, 49},
            {3, 7, 11, 13, 16, 20, 24, 29, 33, 37, 42, 46, 50},
            {4, 8, 12, 17, 21, 25, 26, 32, 34, 38, 39, 43, 48}};
        for (int i = 0; i < 4; ++i)
            game.Player(i).playerDeck = hands[static_cast<std::size_t>(i)];
        for (int i = 0; i < 4; ++i) {
            game.Player(i).aiLevel = AILevel::Lv5;
            game.Player(i).bid = 3;
            game.Player(i).trick = 1;
        }
        game.firstPlayer = 0;
        game.roundCount = 2;
        game.currentPlayer = 2;
        game.approx = CurrentCard::Heart;
        // Seats 0 and 1 have played. Card ids start at 1, so the 0 entries of seats 2 and 3 are no
        // card.
        game.currentStack = {9, 10, 0, 0};
        game.state = GameState::Play;
        game.GetBid();
    }
};

// Seat 2's card in a ClassicSolo (argument 0) or ClassicTeam (1) trick.
void BM_ComputerCardDecision(benchmark::State& state) {
    // Built once outside the timing. The loop never plays the chosen card, so the seat is asked
    // about the same trick each time.
    DecisionWorld w;
    const bool team = state.range(0) != 0;
    w.game.gameMode = team ? GameMode::ClassicTeam : GameMode::ClassicSolo;
    w.game.SetPlayerTeam();
    // Calling the seat's AIPlay directly leaves the controller's turn handling and the frame loop
    // out of the measurement.
    AIPlay& play = w.computers[2]._play;
    const MatchView view(w.game, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(team ? play._PlayCardTeamMode(view) : play._PlayCard(view));
}
BENCHMARK(BM_ComputerCardDecision)->Arg(0)->Arg(1);

void BM_DealAndSort(benchmark::State& state) {
    DecisionWorld w;
    for (auto _ : state) {
        // The refill is part of the measured time. It gives every deal the same 52 ids in the same
        // order, enough for four hands of 13.
        w.game.deckCard.clear();
        for (CardId id = 1; id <= 52; ++id)
            w.game.deckCard.push_back(id);
        w.game.numberCardsOfEachPlayer = 13;
        w.game.DealCard();
        benchmark::DoNotOptimize(w.game.Player(3).playerDeck.Bits());
    }
}
BENCHMARK(BM_DealAndSort);

}  // namespace

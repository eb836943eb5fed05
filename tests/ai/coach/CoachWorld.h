#pragma once
// Whole matches on the virtual clock, seat 0 driven by the simulator's table, with chosen
// seats played by a given computer player: for tests that watch the coach decide inside a
// real match, or stop a match where they want to ask a seat something.
#include <array>
#include <functional>

#include "ai/ComputerSeats.h"
#include "match/GameController.h"
#include "match/MatchRecorder.h"
#include "match/MatchView.h"
#include "platform/FrameLoop.h"
#include "profile/StateKeys.h"
#include "sim/SimTable.h"

namespace spades::test {

struct CoachWorld {
    CoachWorld(GameMode mode, std::uint64_t seed, std::array<ComputerPlayer*, 4> seats = {})
        : random(seed), game(loop, random, store, Players(seats)) {
        SetFlag(store, StateKeys::Tutorial, true);
        profile.mode = mode;
        profile.targetPoint = 250;
        profile.bot1 = profile.bot2 = profile.bot3 = AILevel::Lv3;
        game.kind.levelProfile = profile;
        game.nilBonus = 200;
        game.Player(0).aiLevel = AILevel::Lv3;
        game.recorder = &recorder;
    }

    // Opens the table and runs until `stop` holds (true) or the match ends (false).
    bool RunUntil(const std::function<bool()>& stop) {
        if (!opened) {
            game.OnSceneLoaded("MainScene");
            opened = true;
        }
        const RunResult r = RunVirtual(
            loop, clock, [&] { return table.Finished() || stop(); }, SecondsToMicros(1e6));
        return r == RunResult::Done && !table.Finished();
    }
    bool RunToEnd() {
        return !RunUntil([] { return false; }) && record.outcome != MatchEnd::Error;
    }
    // Runs until the round has `played` cards down and a seat is on turn to play.
    bool RunToPlays(std::size_t played) {
        return RunUntil([&] {
            return game.state == GameState::Play && game.roundPlays.size() == played &&
                   !game.Player(game.currentPlayer).playerDeck.empty();
        });
    }

    MatchView View(int seat) const { return MatchView(game, seat); }

    ComputerPlayers Players(const std::array<ComputerPlayer*, 4>& seats) {
        ComputerPlayers players = computers.Players();
        for (std::size_t i = 0; i < 4; ++i)
            if (seats[i]) players[i] = seats[i];
        return players;
    }

    VirtualClock clock;
    FrameLoop loop{clock};
    Random random;
    MemoryKeyValueStore store;
    ComputerSeats computers{random};
    GameController game;
    LevelProfile profile;
    MatchRecorder recorder;
    MatchRecord& record = recorder.record;
    SimTable table{game, record, 200};
    bool opened = false;
};

}  // namespace spades::test

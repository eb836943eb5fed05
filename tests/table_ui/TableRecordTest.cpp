// The window's table writes down what the simulator logs. Seat 0 is played the way the
// simulator's table plays it (its computer player's bid at once, its card after a move delay
// drawn from the match's generator) and every other step is a player's tap, so the match is
// the simulator's: the same seed, the same draws in the same order. The line must be the one
// spades-sim --log writes for that match, byte for byte, although this table deals in 32
// flights, keeps card objects and shows every panel.
#include <gtest/gtest.h>

#include "match/MatchRecorder.h"
#include "sim/MatchRunner.h"
#include "support/TableWorld.h"

namespace spades {
namespace {

using test::TableWorld;

// The record of match `index` of the run `o`, played on the window's table.
std::string PlayOnTheTable(const SimOptions& o, int index) {
    MatchRecorder recorder;
    recorder.record.match = index;
    recorder.record.seed = MatchSeed(o.seed, index);
    TableWorld w(recorder.record.seed);
    w.game.recorder = &recorder;
    w.game.nilBonus = o.nilBonus;
    w.profile.targetPoint = o.target;
    w.profile.bot1 = o.bots[0].level;
    w.profile.bot2 = o.bots[1].level;
    w.profile.bot3 = o.bots[2].level;
    if (o.mode == GameMode::flashMode) {
        w.game.kind.eventProfile.currencyReward_1 = 1;
        w.game.kind.eventProfile.limitRound = o.limitRound;
    }
    w.game.Player(0).aiLevel = o.human.level;
    std::string line;
    recorder.onEnded = [&line](const MatchRecord& r) { line = ToLogJson(r).dump(); };
    w.Open(o.mode);
    GameController& g = w.game;
    for (int step = 0; step < 200000 && !w.ResultPanelShown(); ++step) {
        if (w.Shown("BidPanel")) {
            g.Player(0).Bid(g.ComputerBid(0));
            g.EndOfBidding();
            w.Advance(0);
        } else if (w.Shown("ContinuePlayButton") || w.Shown("TeamContinuePlayButton")) {
            w.Tap(w.Shown("ContinuePlayButton") ? "ContinuePlayButton" : "TeamContinuePlayButton");
        } else if (g.currentPlayer == 0 && g.state == GameState::Play &&
                   !g.Player(0).playerDeck.empty()) {
            w.Advance(g.Rng().Fraction(0.15f, 1.0f));
            g.Player(0).PlayCardWithID(g.ComputerCard(0));
            w.Advance(0);
        } else {
            w.Advance(0.05);
        }
    }
    EXPECT_NE(w.ResultPanelShown(), nullptr);
    return line;
}

TEST(TableRecord, EveryModeIsWrittenAsTheSimulatorLogsIt) {
    for (int m = 0; m < kGameModeCount; ++m) {
        SimOptions o;
        o.mode = static_cast<GameMode>(m);
        o.human = AILevel::Lv3;
        o.bots = {AILevel::Lv1, AILevel::Lv4, AILevel::Lv5};
        o.target = 150;
        o.limitRound = 2;
        o.seed = 7;
        for (int index : {0, 1}) {
            SCOPED_TRACE(std::string(ModeName(o.mode)) + " match " + std::to_string(index));
            const std::string logged = ToLogJson(RunMatch(o, index, true)).dump();
            EXPECT_EQ(PlayOnTheTable(o, index), logged);
        }
    }
}

}  // namespace
}  // namespace spades

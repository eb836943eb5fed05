#pragma once
// A fresh match world for tests: virtual clock, frame loop, seeded generator, in-memory store,
// match controller and a table that records what the engine told it. Tests either run whole
// matches through it or set up one trick by hand and ask a seat what it would do.
#include <string>
#include <vector>

#include "ai/ComputerSeats.h"
#include "match/GameController.h"
#include "match/MatchView.h"
#include "match/TableHooks.h"
#include "platform/FrameLoop.h"
#include "profile/StateKeys.h"
#include "vocab/SceneNames.h"

namespace spades::test {

struct RecordingTable : TableHooks {
    int bidPanels = 0, statusPanels = 0, deadPanels = 0, breakAnims = 0, flights = 0;
    int handsDealt = 0, roundsScored = 0, humanTurns = 0;
    std::vector<int> trickWinners;
    void EnableBidPanel() override { ++bidPanels; }
    void EnableStatusPanel() override { ++statusPanels; }
    void SetDeadPanel() override { ++deadPanels; }
    void PlayBreakOnAnim() override { ++breakAnims; }
    void OnDealFlight(int) override { ++flights; }
    void OnHandsDealt() override { ++handsDealt; }
    void OnTrickWon(int winner) override { trickWinners.push_back(winner); }
    void OnRoundScored() override { ++roundsScored; }
    void OnHumanTurn() override { ++humanTurns; }
};

struct MatchWorld {
    explicit MatchWorld(std::uint64_t seed = 1) : random(seed) {
        SetFlag(store, StateKeys::Tutorial, true);
        game.table = &table;
        game.nilBonus = 200;
        profile.targetPoint = 250;
    }

    MatchView View(int seat) const { return MatchView(game, seat); }

    void Advance(double seconds) { AdvanceVirtual(loop, clock, SecondsToMicros(seconds)); }

    // Opens the match screen on `mode` (the deal starts at once).
    void Open(GameMode mode) {
        profile.mode = mode;
        game.OnSceneLoaded(SceneNames::MainScene);
    }

    // A trick in progress without the deal: hands, the leader and the cards already played
    // (in play order from the leader), everything in Play.
    void SetTrick(GameMode mode, const std::vector<std::vector<CardId>>& hands, int leader,
                  const std::vector<CardId>& played, bool breakOn = false) {
        game.gameMode = mode;
        game.SetPlayerTeam();
        for (int i = 0; i < 4; ++i) {
            game.Player(i).playerDeck = hands[static_cast<std::size_t>(i)];
            game.Player(i).deckList.clear();
            for (CardId c : game.Player(i).playerDeck)
                game.Player(i).deckList.push_back(Card::Of(c));
        }
        game.firstPlayer = leader;
        game.currentStack = {};
        game.stackCard.clear();
        for (CardId c : played)
            game.stackCard.push_back(Card::Of(c));
        game.roundCount = static_cast<int>(played.size());
        for (std::size_t k = 0; k < played.size(); ++k)
            game.currentStack[static_cast<std::size_t>((leader + static_cast<int>(k)) % 4)] =
                played[k];
        if (!played.empty()) game.approx = SuitOf(played.front());
        game.currentPlayer = (leader + static_cast<int>(played.size())) % 4;
        game.breakOn = breakOn;
        game.state = GameState::Play;
    }

    VirtualClock clock;
    FrameLoop loop{clock};
    Random random;
    MemoryKeyValueStore store;
    ComputerSeats computers{random};
    GameController game{loop, random, store, computers.Players()};
    LevelProfile& profile = game.kind.levelProfile;
    RecordingTable table;
};

}  // namespace spades::test

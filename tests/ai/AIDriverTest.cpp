#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "ai/Hands.h"
#include "match/TutorialScript.h"
#include "platform/Random.h"
#include "support/MatchWorld.h"

namespace spades {
namespace {

using namespace test;
using L = AILevel;
using Strategy = int (AIBid::*)(const MatchView&) const;

constexpr double kDealt = GameController::kShuffleTime + 32 * GameController::kFlightGap;

const std::set<GameMode> kSoloScored = {
    GameMode::ClassicSolo, GameMode::NoFaceSolo, GameMode::BlindBidSolo, GameMode::SuicideSolo,
    GameMode::MirrorSolo,  GameMode::WhizSolo,   GameMode::flashMode};

Strategy StrategyOf(GameMode mode) {
    switch (mode) {
        case GameMode::SuicideSolo:
        case GameMode::SuicideTeam:
            return &AIBid::BidSuicide;
        case GameMode::NoFaceSolo:
        case GameMode::NoFaceTeam:
            return &AIBid::BidNoface;
        case GameMode::WhizSolo:
        case GameMode::WhizTeam:
            return &AIBid::BidWhiz;
        case GameMode::BlindBidSolo:
        case GameMode::BlindBidTeam:
            return &AIBid::BlindBid;
        default:  // Classic, Mirror, solo, flashMode
            return &AIBid::BidSolo;
    }
}

// Two spades with the ace; side K A in hearts and diamonds, the club ace and a heart ten.
const std::vector<CardId> kHand = Padded({H(10), H(K), H(A), D(K), D(A), C(A), S(2), S(A)}, 13);

TEST(AIDriver, TheStrategiesTellThisHandApart) {
    // Lv5, weak (2 spades): BidSolo = T2(side) 5 + T4(spades) 1; BidNoface also counts the
    // ten; BidSuicide = 5 + 1 + 2 - 3; BidWhiz holds the ace of spades: s.
    MatchWorld w;
    w.game.Player(1).playerDeck = kHand;
    w.game.Player(1).aiLevel = L::Lv5;
    const AIBid& bid = w.computers[1]._bid;
    EXPECT_EQ(bid.BidSolo(w.View(1)), 6);
    EXPECT_EQ(bid.BidNoface(w.View(1)), 7);
    EXPECT_EQ(bid.BidSuicide(w.View(1)), 5);
    EXPECT_EQ(bid.BidWhiz(w.View(1)), 2);
}

TEST(AIDriver, EachModeBidsWithItsStrategy) {
    for (int m = 0; m < kGameModeCount; ++m) {
        const auto mode = static_cast<GameMode>(m);
        SCOPED_TRACE(std::string(ModeName(mode)));
        MatchWorld w(static_cast<std::uint64_t>(m));
        w.game.gameMode = mode;
        w.game.SetPlayerTeam();
        w.game.isFirstRound = true;
        PlayerController& seat = w.game.Player(1);
        seat.playerDeck = kHand;
        seat.aiLevel = L::Lv5;
        // The blind bid draws: ask the strategy and the driver from the same generator state.
        for (int i = 0; i < 20; ++i) {
            const Random saved = w.random;
            const int direct = (w.computers[1]._bid.*StrategyOf(mode))(w.View(1));
            w.random = saved;
            EXPECT_EQ(w.game.ComputerBid(1), direct);
        }
        const Random saved = w.random;
        const int chosen = w.game.ComputerBid(1);
        w.random = saved;
        seat.Bid(w.game.ComputerBid(1));
        // The Mirror modes record the spades held whatever the strategy said.
        EXPECT_EQ(seat.bid, IsMirror(mode) ? 2 : chosen);
    }
}

TEST(AIDriver, SoloScoredModesPlayTheSoloRoutineAndPartnershipsTheirs) {
    // Seat 1 bid 2 and took 3; its partner seat 3 bid 4 and took none. Alone the bid is made
    // (play low: H3); as a side it is not (beat the 8: H9).
    for (int m = 0; m < kGameModeCount; ++m) {
        const auto mode = static_cast<GameMode>(m);
        SCOPED_TRACE(std::string(ModeName(mode)));
        MatchWorld w;
        w.SetTrick(mode, {{}, {H(3), H(9)}, {}, {}}, 0, {H(8)});
        const std::array<int, 4> bids{3, 2, 3, 4}, tricks{0, 3, 0, 0};
        for (int i = 0; i < 4; ++i) {
            w.game.Player(i).bid = bids[static_cast<std::size_t>(i)];
            w.game.Player(i).trick = tricks[static_cast<std::size_t>(i)];
        }
        w.game.GetBid();
        w.game.Player(1).aiLevel = L::Lv4;
        EXPECT_EQ(w.game.ComputerCard(1), kSoloScored.contains(mode) ? H(3) : H(9));
    }
}

TEST(AIDriver, PlayCardWithIdPlaysThatCardObjectOnly) {
    MatchWorld w;
    w.SetTrick(GameMode::ClassicSolo, {{}, {H(3), H(9)}, {}, {}}, 0, {H(8)});
    PlayerController& seat = w.game.Player(1);
    seat.PlayCardWithID(D(4));  // no such card object
    EXPECT_EQ(seat.playerDeck.size(), 2u);
    EXPECT_EQ(w.game.currentPlayer, 1);
    seat.PlayCardWithID(H(9));
    EXPECT_EQ(seat.playerDeck, CardMask{H(3)});
    EXPECT_EQ(w.game.currentStack[1], H(9));
    EXPECT_EQ(seat.deckList.size(), 1u);
}

// A whole round of real play: every computer card comes 0.15 to 1.0 s after its turn began.
TEST(AIDriver, ComputerCardsComeAfterARandomDelayOf015To1Second) {
    std::vector<double> delays;
    for (const GameMode mode : {GameMode::ClassicSolo, GameMode::NoFaceTeam}) {
        for (std::uint64_t seed = 1; seed <= 2; ++seed) {
            SCOPED_TRACE(std::string(ModeName(mode)) + " seed " + std::to_string(seed));
            MatchWorld w(seed);
            w.Open(mode);
            w.Advance(kDealt);
            w.game.Player(0).Bid(3);
            w.game.EndOfBidding();
            const auto turnBegun = [&] {
                // The seat's turn check has run: its routine or the human's turn has started.
                return w.game.state == GameState::Play &&
                       !w.game.Player(w.game.currentPlayer).canPlay;
            };
            while (w.table.roundsScored == 0) {
                ASSERT_EQ(RunVirtual(w.loop, w.clock, turnBegun, w.loop.Time() + 10'000'000),
                          RunResult::Done);
                const int seat = w.game.currentPlayer;
                if (seat == 0) {
                    w.game.Player(0).PlayCardWithID(w.computers[0]._play._PlayCard(w.View(0)));
                    continue;
                }
                const PlayerController& p = w.game.Player(seat);
                const std::size_t held = p.playerDeck.size();
                const double begun = w.loop.TimeSeconds();
                w.Advance(0.149);
                ASSERT_EQ(p.playerDeck.size(), held) << "seat " << seat << " played too soon";
                ASSERT_EQ(w.game.currentPlayer, seat);
                ASSERT_EQ(RunVirtual(
                              w.loop, w.clock, [&] { return p.playerDeck.size() < held; },
                              w.loop.Time() + 10'000'000),
                          RunResult::Done);
                delays.push_back(w.loop.TimeSeconds() - begun);
            }
        }
    }
    ASSERT_GT(delays.size(), 100u);
    const auto [lo, hi] = std::minmax_element(delays.begin(), delays.end());
    EXPECT_GE(*lo, 0.15 - 1e-6);
    EXPECT_LE(*hi, 1.0 + 1e-6);
    // Drawn over the whole range, not a fixed wait.
    EXPECT_LT(*lo, 0.25);
    EXPECT_GT(*hi, 0.9);
}

// Two tricks of hearts; the computer seats' scripted cards are their low hearts, where a Lv1
// strategy following hearts would play its highest.
struct TwoTrickScript final : TutorialScript {
    int turn = 0;
    std::array<std::vector<CardId>, 4> hands{
        {{H(A), S(A)}, {H(2), H(3)}, {H(4), H(5)}, {H(6), H(7)}}};
    void InitialTutorial(GameController& g) override {
        for (int i = 0; i < 4; ++i) {
            g.Player(i).playerDeck = hands[static_cast<std::size_t>(i)];
            g.Player(i).bid = 1;
        }
        g.NewRound(0);
    }
    CardId ScriptedCard(int seat) const override {
        return hands[static_cast<std::size_t>(seat)][static_cast<std::size_t>(turn)];
    }
    void OnTrickCompleted() override { ++turn; }
    void OnHumanBid() override {}
    void OnTrickPauseEnd() override {}
};

TEST(AIDriver, TutorialSeatsKeepTheirPresetBidsAndPlayTheScript) {
    MatchWorld w;
    TwoTrickScript script;
    SetFlag(w.store, StateKeys::Tutorial, false);
    w.game.tutorialScript = &script;
    w.Open(GameMode::ClassicSolo);
    w.Advance(kDealt);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(w.game.Player(i).bid, 1);
    w.game.Player(0).Bid(1);
    w.game.EndOfBidding();

    w.game.Player(0).TouchCard(H(A));
    w.Advance(3.0);
    EXPECT_EQ(script.turn, 1);
    EXPECT_EQ(w.game.Player(1).playerDeck, CardMask{H(3)});
    EXPECT_EQ(w.game.Player(2).playerDeck, CardMask{H(5)});
    EXPECT_EQ(w.game.Player(3).playerDeck, CardMask{H(7)});
    w.Advance(1.0);  // the trick pause; the human won and leads again
    w.game.Player(0).TouchCard(S(A));
    w.Advance(3.0);
    EXPECT_EQ(script.turn, 2);
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(w.game.Player(i).playerDeck.empty());
}

TEST(AIDriver, OpponentNilMeansSomeSeatOnANilWithoutATrick) {
    struct Case {
        const char* what;
        std::array<int, 4> bids, tricks;
        bool any;                         // IsOpponentBidNil()
        std::array<bool, 4> notCounting;  // IsOpponentBidNilTeam(i) for i = 0..3
    };
    const Case cases[] = {
        {"no nil", {3, 2, 4, 1}, {0, 0, 0, 0}, false, {false, false, false, false}},
        {"seat 0 on nil", {0, 2, 4, 1}, {0, 1, 2, 0}, true, {false, true, true, true}},
        {"seat 0's nil broken", {0, 2, 4, 1}, {1, 1, 2, 0}, false, {false, false, false, false}},
        {"seat 3 on nil", {3, 2, 4, 0}, {0, 0, 0, 0}, true, {true, true, true, false}},
        {"seats 0 and 2 on nil", {0, 2, 0, 1}, {0, 0, 0, 0}, true, {true, true, true, true}},
        {"seat 2 on nil, seat 0's broken",
         {0, 2, 0, 1},
         {2, 0, 0, 0},
         true,
         {true, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MatchWorld w;
        for (int i = 0; i < 4; ++i) {
            w.game.Player(i).bid = c.bids[static_cast<std::size_t>(i)];
            w.game.Player(i).trick = c.tricks[static_cast<std::size_t>(i)];
        }
        for (int asker = 0; asker < 4; ++asker) {
            const MatchView view = w.View(asker);
            // The same answer from every seat: the asker itself and its partner count too.
            EXPECT_EQ(AI::IsOpponentBidNil(view), c.any) << "asked by seat " << asker;
            for (int mate = 0; mate < 4; ++mate)
                EXPECT_EQ(AI::IsOpponentBidNilTeam(view, mate),
                          c.notCounting[static_cast<std::size_t>(mate)])
                    << "asked by seat " << asker << " without seat " << mate;
        }
    }
}

}  // namespace
}  // namespace spades

/*
 * Drives matches on a simulated clock and checks when and in what order the deal, bids, tricks,
 * scoring and end of game happen. A typical test opens a MatchWorld in some mode, advances by
 * kDealt so that the hands exist, bids for seat 0, then plays cards or lets time pass, and reads
 * the game's state and the counts kept by the table. Seat 0 is the human and seats 1 to 3 are
 * computers. Waits that stop a microsecond before an event and then cross it pin exact times.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "match/TutorialScript.h"
#include "support/MatchWorld.h"

namespace spades {
namespace {

using test::MatchWorld;

// Time from opening the table until the hands are held. There are 32 flights for 13-card and
// 10-card hands alike, so one constant serves both deck sizes.
constexpr double kDealt = GameController::kShuffleTime + 32 * GameController::kFlightGap;

// Joins the four hands into one sorted list. Repeats are kept, so comparing it with the expected
// deck shows a card dealt twice as well as one left out.
std::vector<CardId> AllDealt(GameController& g) {
    std::vector<CardId> all;
    for (int i = 0; i < 4; ++i)
        all.insert(all.end(), g.Player(i).playerDeck.begin(), g.Player(i).playerDeck.end());
    std::sort(all.begin(), all.end());
    return all;
}

TEST(MatchFlow, HandsAreDealtExactlyAfterTheShuffleAndThe32Flights) {
    for (const GameMode mode : {GameMode::ClassicSolo, GameMode::NoFaceTeam}) {
        SCOPED_TRACE(std::string(ModeName(mode)));
        MatchWorld w;
        w.Open(mode);
        w.Advance(2.24);
        EXPECT_TRUE(w.game.dealing);
        EXPECT_EQ(w.table.flights, 0);
        // Stops a microsecond short of the deal: all 32 flights have left, yet the hands are still
        // empty, because they are filled together at the end and not card by card.
        w.Advance(kDealt - 2.24 - 0.000001);
        EXPECT_TRUE(w.game.Player(3).playerDeck.empty());
        EXPECT_EQ(w.table.flights, 32);
        w.Advance(0.000001);
        EXPECT_FALSE(w.game.dealing);
        EXPECT_EQ(w.table.handsDealt, 1);
        EXPECT_EQ(w.table.bidPanels, 1);
        EXPECT_EQ(w.game.state, GameState::Other);  // waits for the human's bid
    }
}

TEST(MatchFlow, EveryCardOfTheModesDeckIsDealtOnceIntoSortedHands) {
    for (int m = 0; m < kGameModeCount; ++m) {
        const auto mode = static_cast<GameMode>(m);
        SCOPED_TRACE(std::string(ModeName(mode)));
        MatchWorld w(100 + static_cast<std::uint64_t>(m));
        w.Open(mode);
        w.Advance(kDealt);
        const std::size_t handSize = IsNoFace(mode) ? 10 : 13;
        for (int i = 0; i < 4; ++i) {
            const auto& hand = w.game.Player(i).playerDeck;
            EXPECT_EQ(hand.size(), handSize);
            EXPECT_TRUE(std::is_sorted(hand.begin(), hand.end()));
        }
        std::vector<CardId> expected;
        // A no-face deck drops rank positions 10, 11 and 12 (jack, queen, king) and keeps the ace
        // at 13. That leaves 10 ranks in 4 suits, 40 cards, or 10 for each seat.
        for (CardId id = 1; id <= 52; ++id)
            if (!IsNoFace(mode) || RankPosition(id) < 10 || RankPosition(id) == 13)
                expected.push_back(id);
        EXPECT_EQ(AllDealt(w.game), expected);
        EXPECT_TRUE(w.game.deckCard.empty());
    }
}

TEST(MatchFlow, DifferentSeedsDealDifferentHands) {
    MatchWorld a(1), b(2);
    a.Open(GameMode::ClassicSolo);
    b.Open(GameMode::ClassicSolo);
    a.Advance(kDealt);
    b.Advance(kDealt);
    EXPECT_NE(a.game.Player(0).playerDeck, b.game.Player(0).playerDeck);
}

TEST(MatchFlow, HumanCardsSplitIntoTwoRowsAndShowFacesOutsideBlindBid) {
    struct Case {
        GameMode mode;
        int upper;
        bool faceUp;
    };
    // The upper row holds 6 of 13 cards or 4 of 10, and these must be the first cards of the list.
    // In blind bid the faces stay down until the human has bid.
    for (const Case c : {Case{GameMode::ClassicSolo, 6, true}, Case{GameMode::NoFaceSolo, 4, true},
                         Case{GameMode::BlindBidSolo, 6, false}}) {
        SCOPED_TRACE(std::string(ModeName(c.mode)));
        MatchWorld w;
        w.Open(c.mode);
        w.Advance(kDealt);
        const auto& cards = w.game.Player(0).deckList;
        const auto upper =
            std::count_if(cards.begin(), cards.end(), [](const Card& x) { return x.isUpperLine; });
        EXPECT_EQ(upper, c.upper);
        EXPECT_TRUE(std::all_of(cards.begin(), cards.begin() + c.upper,
                                [](const Card& x) { return x.isUpperLine; }));
        for (const Card& x : cards)
            EXPECT_EQ(x.faceUp, c.faceUp);
        for (const Card& x : w.game.Player(1).deckList) {
            EXPECT_FALSE(x.faceUp);
            EXPECT_FALSE(x.touchable);
        }
        // The bid itself turns the cards up; in the two open modes they already were. The
        // reference taken above still reads the live list, so the loop sees the change.
        w.game.Player(0).Bid(3);
        for (const Card& x : cards)
            EXPECT_TRUE(x.faceUp);
    }
}

TEST(MatchFlow, SetupSeatsTheBotsAndStartsTheScores) {
    MatchWorld solo;
    solo.profile.bot1 = AILevel::Lv2;
    solo.profile.bot2 = AILevel::Lv3;
    solo.profile.bot3 = AILevel::Lv4;
    solo.Open(GameMode::ClassicSolo);
    EXPECT_EQ(solo.game.Player(1).aiLevel, AILevel::Lv2);
    EXPECT_EQ(solo.game.Player(2).aiLevel, AILevel::Lv3);
    EXPECT_EQ(solo.game.Player(3).aiLevel, AILevel::Lv4);
    EXPECT_EQ(solo.game.teamPoint, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(solo.game.Player(i).team, i);

    MatchWorld team;
    team.profile = solo.profile;
    team.Open(GameMode::ClassicTeam);
    // In a team match the first two bots swap seats: bot1 goes to seat 2, across from the human,
    // and bot2 to seat 1. Seats 0 and 2 then form team 0, seats 1 and 3 team 1, and the two score
    // slots without a team hold kUnusedSideScore.
    EXPECT_EQ(team.game.Player(1).aiLevel, AILevel::Lv3);  // bot2
    EXPECT_EQ(team.game.Player(2).aiLevel, AILevel::Lv2);  // bot1, the partner
    EXPECT_EQ(team.game.Player(3).aiLevel, AILevel::Lv4);
    EXPECT_EQ(team.game.teamPoint,
              (std::array<std::int32_t, 4>{0, 0, kUnusedSideScore, kUnusedSideScore}));
    EXPECT_EQ(team.game.Player(2).team, 0);
    EXPECT_EQ(team.game.Player(3).team, 1);
    EXPECT_EQ(team.game.targetPoint, 250);

    MatchWorld flash;
    // Flash mode has its own target, so the 300 set here must have no effect.
    flash.profile.targetPoint = 300;
    flash.Open(GameMode::flashMode);
    EXPECT_EQ(flash.game.targetPoint, kFlashTarget);
}

TEST(MatchFlow, FirstLeaderIsDrawnUniformly) {
    std::array<int, 4> counts{};
    for (std::uint64_t seed = 0; seed < 400; ++seed) {
        MatchWorld w(seed);
        w.Open(GameMode::ClassicSolo);
        EXPECT_EQ(w.game.firstPlayer, w.game.currentPlayer);
        ++counts[static_cast<std::size_t>(w.game.firstPlayer)];
    }
    // An even draw gives each seat about 100 of the 400 matches. The bound of 70 leaves room for
    // chance but catches a seat that is favoured or left out.
    for (int n : counts)
        EXPECT_GT(n, 70);
}

TEST(MatchFlow, MirrorBidsAreTheSpadesHeldAndNeedNoPanel) {
    MatchWorld w(5);
    w.Open(GameMode::MirrorTeam);
    w.Advance(kDealt);
    // The bids come straight from the dealt spades, so play starts as soon as the deal ends,
    // without HumanBids.
    EXPECT_EQ(w.table.bidPanels, 0);
    EXPECT_EQ(w.game.state, GameState::Play);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w.game.Player(i).bid, w.game.Player(i).playerDeck.CountIn(CurrentCard::Spade));
    // Every card-play component knows the other three bids.
    EXPECT_EQ(w.computers[1]._play.bidList,
              (std::vector<std::int32_t>{w.game.Player(0).bid, w.game.Player(2).bid,
                                         w.game.Player(3).bid}));
}

// The human bids, then waits: the table's bid panel closes and play starts.
void HumanBids(MatchWorld& w, int bid) {
    // The bid must be stored before bidding is closed, since closing it is what moves the match
    // from Other to Play.
    w.game.Player(0).Bid(bid);
    w.game.EndOfBidding();
}

// Plays the human's card whenever it is the human's turn, choosing like a computer would.
void PlayRound(MatchWorld& w) {
    // Runs until the table reports one more scored round. The guard ends the loop if the match
    // stalls, so callers should check roundsScored afterwards.
    const int scored = w.table.roundsScored;
    for (int guard = 0; guard < 100000 && w.table.roundsScored == scored; ++guard) {
        // The hand can be empty on the human's turn: whoever wins the last trick stays on turn
        // with no card left. Asking for a card then would have nothing to choose from.
        if (w.game.currentPlayer == 0 && w.game.state == GameState::Play &&
            !w.game.Player(0).playerDeck.empty())
            w.game.Player(0).PlayCardWithID(w.computers[0]._play._PlayCard(w.View(0)));
        // Time moves on every pass, whoever is on turn, so that the computers play and the pauses
        // run out.
        w.Advance(0.2);
    }
}

TEST(MatchFlow, RoundEndLeadsToTheStatusPanelAfter2sAndTheNextRoundAfter25s) {
    MatchWorld w(11);
    w.Open(GameMode::ClassicSolo);
    w.Advance(kDealt);
    HumanBids(w, 3);
    EXPECT_EQ(w.game.state, GameState::Play);
    PlayRound(w);
    ASSERT_EQ(w.table.roundsScored, 1);
    const int lastWinner = w.table.trickWinners.back();
    EXPECT_EQ(w.table.trickWinners.size(), 13u);
    EXPECT_FALSE(w.game.isFirstRound);
    int taken = 0;
    for (int i = 0; i < 4; ++i)
        taken += w.game.Player(i).trick;
    EXPECT_EQ(taken, 13);
    // Scored in the frame of the last card; the panel follows 2 s later.
    EXPECT_EQ(w.table.statusPanels, 0);
    w.Advance(2.0);
    EXPECT_EQ(w.table.statusPanels, 1);
    // The next round needs this call; the clock then has to cover the 2.5 s gap and the whole deal
    // before a second set of hands appears.
    w.game.NewRound();
    w.Advance(2.5 + kDealt - 0.000001);
    EXPECT_EQ(w.table.handsDealt, 1);
    w.Advance(0.000001);
    EXPECT_EQ(w.table.handsDealt, 2);
    EXPECT_EQ(w.game.firstPlayer, lastWinner);
    EXPECT_EQ(w.game.currentPlayer, lastWinner);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(w.game.Player(i).trick, 0);
}

TEST(MatchFlow, TrickPauseLastsExactlyOneSecondAndTheWinnerLeads) {
    MatchWorld w;
    // Seat 1 led the 2 of hearts; seats 2, 3 and the human are void and discard diamonds.
    w.SetTrick(GameMode::ClassicSolo, {{14, 30}, {3}, {16}, {20}}, 1, {1, 15, 21});
    // The 2 of diamonds completes the trick. With no spade played and no other heart, seat 1's
    // lead wins. The trick is counted at once, but roundCount stays at 3 and the state at Other
    // until the pause ends.
    w.game.Player(0).TouchCard(14);
    EXPECT_EQ(w.game.state, GameState::Other);
    EXPECT_EQ(w.table.trickWinners, (std::vector<int>{1}));
    EXPECT_EQ(w.game.Player(1).trick, 1);  // counted at once
    w.Advance(1.0 - 0.000001);
    EXPECT_EQ(w.game.state, GameState::Other);
    EXPECT_EQ(w.game.roundCount, 3);
    w.Advance(0.000001);
    EXPECT_EQ(w.game.state, GameState::Play);
    EXPECT_EQ(w.game.firstPlayer, 1);
    EXPECT_EQ(w.game.currentPlayer, 1);
    EXPECT_EQ(w.game.roundCount, 0);
    EXPECT_EQ(w.game.currentStack, (std::array<CardId, 4>{}));
}

// The winner of a round's last trick is on turn with no card left until the next deal; the
// human's turn check finds no card there, and the next round's first turn still begins (hints
// and all).
TEST(MatchFlow, WinningTheLastTrickTakesNothingFromTheNextRoundsFirstTurn) {
    MatchWorld w;
    w.Open(GameMode::ClassicSolo);
    w.Advance(kDealt);
    HumanBids(w, 1);
    // The round's last trick instead, led by the human with the ace of spades.
    w.SetTrick(GameMode::ClassicSolo, {{kAceOfSpades}, {1}, {2}, {3}}, 0, {});
    w.game.Player(0).TouchCard(kAceOfSpades);
    // Allows a second for each of the three computer cards, then the trick pause and the delay
    // before the panel.
    w.Advance(3 * 1.0 + GameController::kTrickPause + GameController::kPanelDelay);
    ASSERT_EQ(w.table.roundsScored, 1);
    EXPECT_EQ(w.table.trickWinners.back(), 0);
    w.game.NewRound();
    w.Advance(GameController::kRoundGap + kDealt);
    HumanBids(w, 1);
    const int turnsBefore = w.table.humanTurns;
    // A frame of no length is enough for the turn check to run. The count was taken after the bid,
    // so exactly one new human turn must begin here.
    w.Advance(0);
    EXPECT_EQ(w.game.currentPlayer, 0);  // the winner leads
    EXPECT_EQ(w.table.humanTurns, turnsBefore + 1);
}

TEST(MatchFlow, FlashModeEndsAfterItsRoundLimitWhateverTheRecordsChipsHold) {
    // The red-chip field carries the chips of the last match won; an event record that holds
    // none (every record before its first win) must end by its limit all the same.
    struct Case {
        std::int32_t redChips;
        int limitRound;
    };
    // The limit alone decides the end: with limit 2 the match ends after two rounds whether the
    // field holds 1 or 0, and with 3 chips and limit 1 it ends after the first.
    for (const Case c : {Case{1, 2}, Case{0, 2}, Case{0, 3}, Case{3, 1}}) {
        SCOPED_TRACE("red chips " + std::to_string(c.redChips) + ", limit " +
                     std::to_string(c.limitRound));
        MatchWorld w(3);
        w.game.kind.eventProfile.currencyReward_1 = c.redChips;
        w.game.kind.eventProfile.limitRound = c.limitRound;
        w.Open(GameMode::flashMode);
        for (int round = 0; round < c.limitRound; ++round) {
            // The first round waits for the deal alone; later ones follow NewRound and so also
            // wait out the 2.5 s gap.
            w.Advance(round == 0 ? kDealt : 2.5 + kDealt);
            HumanBids(w, 2);
            PlayRound(w);
            w.Advance(2.0);
            if (round + 1 < c.limitRound) {
                EXPECT_FALSE(w.game.gameOver) << "after round " << round + 1;
                EXPECT_EQ(w.table.statusPanels, round + 1);
                w.game.NewRound();
            }
        }
        EXPECT_TRUE(w.game.gameOver);
        EXPECT_EQ(w.game.gameCount, c.limitRound);
        EXPECT_EQ(w.table.deadPanels, 1);
        EXPECT_EQ(w.game.kind.eventProfile.currencyReward_1, c.redChips)
            << "the field keeps its chips";
    }
}

TEST(MatchFlow, LeavingTheTableStopsTheMatchRoutines) {
    MatchWorld w;
    w.Open(GameMode::ClassicSolo);
    // One second in, no card has flown yet, so the deal is still under way when the scene changes.
    // Loading the menu must end that routine, or it would go on dealing to a table that has been
    // left.
    w.Advance(1.0);
    w.game.OnSceneLoaded("MainMenu");
    w.Advance(10.0);
    EXPECT_EQ(w.table.handsDealt, 0);
    EXPECT_EQ(w.loop.Routines().Running(), 0u);
}

// A two-trick script: the human leads and wins both with the top spades and hearts.
struct TwoTrickTutorial final : TutorialScript {
    // The number of finished tricks, which is also the index of the card each seat must play next:
    // in trick 0 the seats play 13, 1, 3, 5 and in trick 1 they play 52, 2, 4, 6.
    int turn = 0, pauses = 0, humanBids = 0;
    std::array<std::vector<CardId>, 4> hands{{{13, 52}, {1, 2}, {3, 4}, {5, 6}}};
    // Sets the hands and the bids of seats 1 to 3 before starting the round; seat 0 is left to bid
    // for itself. NewRound(0) adds no gap, so the test waits only kDealt.
    void InitialTutorial(GameController& g) override {
        for (int i = 0; i < 4; ++i) {
            g.Player(i).playerDeck = hands[static_cast<std::size_t>(i)];
            if (i) g.Player(i).bid = 1;
        }
        g.targetPoint = 10;
        g.NewRound(0);
    }
    CardId ScriptedCard(int seat) const override {
        // Holds only while turn is 0 or 1, as each hand has two cards.
        return hands[static_cast<std::size_t>(seat)][static_cast<std::size_t>(turn)];
    }
    void OnTrickCompleted() override { ++turn; }
    void OnHumanBid() override { ++humanBids; }
    void OnTrickPauseEnd() override { ++pauses; }
};

TEST(MatchFlow, TutorialUsesTheScriptWithSeat0LeadingAndWeakBots) {
    MatchWorld w(77);
    TwoTrickTutorial script;
    SetFlag(w.store, StateKeys::Tutorial, false);
    w.game.tutorialScript = &script;
    // Set to the highest level used here on purpose, so that finding Lv1 after opening proves the
    // tutorial overrides the profile. The team mode asked for is likewise replaced by ClassicSolo.
    w.profile.bot1 = w.profile.bot2 = w.profile.bot3 = AILevel::Lv5;
    EXPECT_TRUE(w.game.isTutorial());
    w.Open(GameMode::ClassicTeam);
    EXPECT_TRUE(w.game.TutorialMatch());
    EXPECT_EQ(w.game.firstPlayer, 0);
    EXPECT_EQ(w.game.gameMode, GameMode::ClassicSolo);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(w.game.Player(i).aiLevel, AILevel::Lv1);
    w.Advance(kDealt);
    EXPECT_EQ(w.game.Player(0).playerDeck, (std::vector<CardId>{13, 52}));  // nothing drawn
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(w.game.Player(i).bid, 1);  // preset, not bid
    HumanBids(w, 1);
    EXPECT_EQ(script.humanBids, 1);
    // The script allows only card 13 now, so this touch is ignored and both cards stay in the
    // hand.
    w.game.Player(0).TouchCard(52);  // not the scripted card of trick 0
    EXPECT_EQ(w.game.Player(0).playerDeck.size(), 2u);
    w.game.Player(0).TouchCard(13);
    EXPECT_EQ(w.game.currentPlayer, 1);
    w.Advance(4.0);
    EXPECT_EQ(script.turn, 1);
    EXPECT_EQ(script.pauses, 1);  // the human still held a card
    w.game.Player(0).TouchCard(52);
    w.Advance(4.0);
    EXPECT_EQ(script.turn, 2);
    // The second pause is not reported because the human's hand is empty by then, although the
    // trick itself was counted.
    EXPECT_EQ(script.pauses, 1);
    EXPECT_EQ(w.game.Player(0).trick, 2);
    EXPECT_TRUE(w.game.gameOver);  // bid 1, took 2: 11 points against a target of 10
}

}  // namespace
}  // namespace spades

/*
 * Checks the tutorial data at three depths: the rules ValidateTutorial holds a round to, the files
 * LoadTutorialContent turns away, and a whole match the engine plays from the script. The refusal
 * tests start from the shipped round and damage a fresh copy for each case, so a refusal can be
 * put down to that change. The match test feeds the content in through ContentScript while PlayLog
 * records the cards as they fall, then compares the two. Editing the shipped round can therefore
 * upset the messages, text patterns and scores expected here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "match/TutorialScript.h"
#include "platform/TempDir.h"
#include "support/MatchWorld.h"
#include "support/ShippedTutorial.h"
#include "table_ui/TutorialContent.h"

namespace spades {
namespace {

using test::ShippedTutorial;

// The two literals are joined at compile time, so SPADES_ASSET_DIR has to expand to a quoted
// string.
const std::filesystem::path kShipped = SPADES_ASSET_DIR "/tutorial.json";

// One whole suit per seat, played from the bottom up: seat `spadeSeat` holds the spades.
TutorialContent SuitPerSeat(int spadeSeat) {
    // Starting from the shipped content keeps the hints and texts valid; only the cards are
    // replaced.
    TutorialContent c = ShippedTutorial();
    for (int seat = 0; seat < 4; ++seat) {
        // Adding 7 keeps the left side of % positive, as seat - spadeSeat can be -3. With
        // spadeSeat 0, seat 0 gets 7 % 4 = 3, ids 40 to 52, and seat 1 gets 8 % 4 = 0, ids 1 to
        // 13.
        const int suit = (seat - spadeSeat + 7) % 4;  // spadeSeat gets suit 3
        auto& hand = c.hands[static_cast<std::size_t>(seat)];
        hand.clear();
        for (CardId id = 1; id <= 13; ++id)
            hand.push_back(13 * suit + id);
        c.plays[static_cast<std::size_t>(seat)] = hand;
    }
    return c;
}

// Exchanges the cards a seat plays in tricks t1 and t2. The hand is untouched, so the deal stays
// valid and only the rules of play can be broken.
void Swap(TutorialContent& c, int seat, int t1, int t2) {
    auto& plays = c.plays[static_cast<std::size_t>(seat)];
    std::swap(plays[static_cast<std::size_t>(t1)], plays[static_cast<std::size_t>(t2)]);
}

TEST(TutorialContent, ShippedRoundIsValidAndFillsTheOverlay) {
    const TutorialContent c = ShippedTutorial();
    EXPECT_EQ(ValidateTutorial(c), std::nullopt);
    EXPECT_EQ(c.hints.size(), 13u);
    EXPECT_FALSE(c.openingText.empty());
    EXPECT_FALSE(c.biddingText.empty());
}

TEST(TutorialContent, LeadingASpadeIsAllowedWhenTheHandHoldsNothingElse) {
    // Seat 0 has to lead and holds only spades, so the rule against leading them unbroken must
    // give way. It then wins the tricks and makes its bid.
    EXPECT_EQ(ValidateTutorial(SuitPerSeat(0)), std::nullopt);
}

TEST(TutorialContent, ValidatorNamesTheFirstFault) {
    struct Case {
        const char* what;
        std::function<void(TutorialContent&)> tamper;
        const char* expected;
    };
    // Some edits break several rules, which pins the order of the checks: a card taken from seat
    // 2's hand also leaves its script naming a card it lacks, yet the hand's size is reported. In
    // the last case seat 3 holds all the spades, so seat 0 wins nothing.
    const std::vector<Case> cases = {
        {"short hand", [](TutorialContent& c) { c.hands[2].pop_back(); },
         "the hand of seat 2 holds 12 cards"},
        {"short script", [](TutorialContent& c) { c.plays[1].pop_back(); },
         "the play script of seat 1 has 12 entries"},
        {"missing hint", [](TutorialContent& c) { c.hints.pop_back(); }, "there are 12 hints"},
        {"empty hint", [](TutorialContent& c) { c.hints[4].clear(); },
         "the hint of trick 4 is empty"},
        {"no opening text", [](TutorialContent& c) { c.openingText.clear(); },
         "the opening text is empty"},
        {"no bidding text", [](TutorialContent& c) { c.biddingText.clear(); },
         "the bidding text is empty"},
        {"id above the deck", [](TutorialContent& c) { c.hands[3][0] = 53; },
         "the hand of seat 3 holds id 53, which is no card"},
        {"id zero", [](TutorialContent& c) { c.hands[1][5] = 0; },
         "the hand of seat 1 holds id 0, which is no card"},
        {"card dealt twice", [](TutorialContent& c) { c.hands[1][0] = c.hands[0][0]; },
         "the 2 of Hearts (id 1) is dealt twice (seat 0 and seat 1)"},
        {"card of another hand", [](TutorialContent& c) { c.plays[1][0] = 13; },
         "trick 0: seat 1 plays the Ace of Hearts (id 13), which is not in its hand"},
        {"scripted id outside the deck", [](TutorialContent& c) { c.plays[2][3] = 99; },
         "trick 3: seat 2 plays id 99, which is not in its hand"},
        {"card played twice", [](TutorialContent& c) { c.plays[0][1] = c.plays[0][0]; },
         "trick 1: seat 0 plays the Ace of Hearts (id 13) a second time"},
        // Seat 1 throws a club on the first heart lead while it holds hearts.
        {"not following suit", [](TutorialContent& c) { Swap(c, 1, 0, 1); },
         "trick 0: seat 1 plays the 9 of Clubs (id 34) but must follow Hearts, led by seat 0"},
        {"spade led before broken", [](TutorialContent& c) { Swap(c, 0, 0, 3); },
         "trick 0: seat 0 leads the Ace of Spades (id 52) but spades are not broken"},
        // Tricks 0 and 2 exchanged: the first trick now reads as another seat's diamond lead.
        {"human not leading",
         [](TutorialContent& c) {
             // All four seats swap, so both tricks stay whole and only change places. Swapping one
             // seat alone would mix their cards and could raise a different fault first.
             for (int seat = 0; seat < 4; ++seat)
                 Swap(c, seat, 0, 2);
         },
         "trick 0 is led by seat 0, as the human always leads the first trick, but its cards "
         "read as if seat 1 led it"},
        // The human trumps trick 6 with its King, so it leads trick 8, which was written for
        // seat 1.
        {"leader disagrees with the winner", [](TutorialContent& c) { Swap(c, 0, 6, 8); },
         "trick 8 is led by seat 0, the winner of trick 7, but its cards read as if seat 1 "
         "led it"},
        {"human misses the bid", [](TutorialContent& c) { c = SuitPerSeat(3); },
         "seat 0 takes no trick and misses its bid of 1"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TutorialContent c = ShippedTutorial();
        k.tamper(c);
        const auto problem = ValidateTutorial(c);
        // Stops here when no fault is found, since the next line dereferences the result.
        ASSERT_TRUE(problem.has_value());
        EXPECT_NE(problem->find(k.expected), std::string::npos) << *problem;
    }
}

std::string ShippedText() {
    // A file that cannot be opened gives an empty string, and the edits that search the text then
    // fail in Replace.
    std::ifstream in(kShipped);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    // Names the missing pattern when the asset's layout has changed, which tells an outdated edit
    // from a loader that accepted bad data. Only the first match is replaced.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

TEST(TutorialContent, LoadRefusesFilesThatAreNotAPlayableRound) {
    const std::string good = ShippedText();
    struct Case {
        const char* what;
        std::function<void(std::string&)> edit;
    };
    // The cases run from broken text to JSON of the wrong shape. The last one is well formed and
    // fails only as a round: seat 0 now plays club 29 in trick 0, where the script had it lead
    // heart 13.
    const std::vector<Case> cases = {
        {"empty file", [](std::string& t) { t.clear(); }},
        {"cut short", [](std::string& t) { t.resize(t.size() / 2); }},
        {"a list", [](std::string& t) { t = "[1, 2, 3]"; }},
        {"text among the ids", [](std::string& t) { Replace(t, "[1, 6,", "[\"1\", 6,"); }},
        {"hints not texts", [](std::string& t) { Replace(t, "\"hints\": [", "\"hints\": [7, "); }},
        {"a fifth hand", [](std::string& t) { Replace(t, "\"hands\": [", "\"hands\": [[1], "); }},
        {"illegal round",
         [](std::string& t) { Replace(t, "[13, 29, 41, 52,", "[29, 13, 41, 52,"); }},
    };
    test::TempDir dir;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::string text = good;
        k.edit(text);
        const auto file = dir.path / "tutorial.json";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the loader opens the file.
        std::ofstream(file, std::ios::trunc) << text;
        EXPECT_EQ(LoadTutorialContent(file), std::nullopt);
    }
    EXPECT_EQ(LoadTutorialContent(dir.path / "missing.json"), std::nullopt);
    // The same folder and writer accept the untouched text.
    std::ofstream(dir.path / "tutorial.json", std::ios::trunc) << good;
    EXPECT_TRUE(LoadTutorialContent(dir.path / "tutorial.json").has_value());
}

// The tutorial screen's part for the engine, fed straight from the content.
struct ContentScript final : TutorialScript {
    explicit ContentScript(TutorialContent c) : content(std::move(c)) {}
    TutorialContent content;
    // Index of the trick in play, from 0. After the last trick it is 13, past the end of the play
    // lists, so ScriptedCard may be asked only while a trick remains to be played.
    int turn = 0;
    void InitialTutorial(GameController& g) override {
        for (int i = 0; i < 4; ++i) {
            PlayerController& p = g.Player(i);
            p.playerDeck = content.hands[static_cast<std::size_t>(i)];
            // The computer seats get their bids here; seat 0 is left out because the test bids for
            // it.
            if (i) p.bid = kTutorialBid;
        }
        // The seat and its team entry both start at nine bags, so one extra trick makes the tenth.
        g.Player(2).bag = g.teamBag[2] = 9;
        g.targetPoint = 10;
        // Comes last, once hands, bids, bags and target are in place.
        g.NewRound(0);
    }
    CardId ScriptedCard(int seat) const override {
        return content.plays[static_cast<std::size_t>(seat)][static_cast<std::size_t>(turn)];
    }
    void OnTrickCompleted() override { ++turn; }
    void OnHumanBid() override {}
    void OnTrickPauseEnd() override {}
};

// Sorts the played cards by seat in the order they fall, the same shape as the script's plays, so
// the two compare directly.
struct PlayLog : test::RecordingTable {
    std::array<std::vector<CardId>, 4> played;
    void OnCardPlayed(int seat, CardId card) override {
        played[static_cast<std::size_t>(seat)].push_back(card);
    }
};

TEST(TutorialContent, EngineEndsTheMatchAfterTheScriptedRound) {
    test::MatchWorld w(5);
    PlayLog log;
    w.game.table = &log;
    ContentScript script(ShippedTutorial());
    // Open starts the match, so the cleared flag and the script have to be in place by then.
    SetFlag(w.store, StateKeys::Tutorial, false);
    w.game.tutorialScript = &script;
    w.Open(GameMode::ClassicTeam);
    ASSERT_TRUE(w.game.TutorialMatch());
    w.Advance(GameController::kShuffleTime + 32 * GameController::kFlightGap);
    ASSERT_EQ(log.bidPanels, 1);
    // Stands in for the bid panel: the bid is set first, then the bidding is closed by hand.
    w.game.Player(0).Bid(kTutorialBid);
    w.game.EndOfBidding();
    // Ends at the first scored round, or after 10000 steps of 0.2, 2000 simulated seconds, if the
    // match hangs.
    for (int guard = 0; guard < 10000 && log.roundsScored == 0; ++guard) {
        // The test plays for seat 0 alone; the other seats' cards come from the engine, which is
        // what makes the comparison below worth having.
        if (w.game.currentPlayer == 0 && w.game.state == GameState::Play)
            w.game.Player(0).TouchCard(script.ScriptedCard(0));
        w.Advance(0.2);
    }
    ASSERT_EQ(log.roundsScored, 1);
    EXPECT_EQ(log.played, script.content.plays);  // every seat played its script, in order
    EXPECT_EQ(log.trickWinners.size(), 13u);
    std::array<int, 4> tricks{};
    for (int i = 0; i < 4; ++i)
        tricks[static_cast<std::size_t>(i)] = w.game.Player(i).trick;
    // Adds up to the 13 tricks of the round. With a bid of 1 apiece, the seats have 4, 2, 1 and 2
    // tricks to spare.
    EXPECT_EQ(tricks, (std::array<int, 4>{5, 3, 2, 3}));
    EXPECT_EQ(log.breakAnims, 1);
    // Seat 2's one extra trick is its tenth bag: 11 points less the 100 of the penalty.
    EXPECT_EQ(w.game.teamPoint[2], 11 - 100);
    EXPECT_EQ(w.game.teamBag[2], 0);
    // 10 for the bid of 1 and 4 for the extra tricks, which passes the target of 10, so one round
    // ends the match.
    EXPECT_EQ(w.game.teamPoint[0], 14);
    EXPECT_TRUE(w.game.gameOver);
    EXPECT_EQ(MatchOutcome(w.game.teamPoint, w.game.gameMode), Outcome::Win);
    w.Advance(GameController::kPanelDelay);
    EXPECT_EQ(log.deadPanels, 1);
    EXPECT_EQ(log.statusPanels, 0);
}

}  // namespace
}  // namespace spades

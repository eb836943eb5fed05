/*
 * Plays a new player's first match through taps and simulated time, checking the overlay, the
 * engine's state and the stored flag together. A scripted round goes through the opening message,
 * the deal, a bid of 1 and thirteen tricks, each stage waiting for the one before. Expected texts
 * and cards are read from ShippedTutorial(), so a changed script moves the expectations with it.
 * The last test takes the content away and expects an ordinary match instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "match/BidRules.h"
#include "platform/Assets.h"
#include "support/ShippedTutorial.h"
#include "support/TableWorld.h"
#include "table_ui/TableTutorial.h"
#include "table_ui/TutorialContent.h"

namespace spades {
namespace {

using test::ShippedTutorial;

using test::TableWorld;

// Child 1 carries the opening message, child 2 shows during the bidding and child 3 holds the hint
// while the human is to play.
Node& Step(TableWorld& w, std::size_t child) {
    return *w.N("TutorialCanvas").Child(child);
}

// The pointer stands 210 table units above the card along the card's own up direction, kept on
// the screen.
void ExpectPointerOn(TableWorld& w, CardId id) {
    Node& card = w.CardNode(id);
    Node& pointer = w.N("tutorialPointer");
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_TRUE(pointer.ActiveInHierarchy());
    // Rotation is in degrees and turns up into (-sin, cos): a card at 10 degrees has its pointer
    // about 36 units to the left and 207 above.
    const float rad = card.rotation * std::numbers::pi_v<float> / 180.0f;
    const Vec2 at = card.WorldPosition();
    const Vec2 p = pointer.WorldPosition();
    // Only x is clamped, so near the screen's edge the pointer slides sideways but keeps its
    // height.
    EXPECT_NEAR(p.x, std::clamp(at.x - kPointerLift * std::sin(rad), -kPointerMaxX, kPointerMaxX),
                1e-3)
        << id;
    EXPECT_LE(std::fabs(p.x), kPointerMaxX);
    EXPECT_NEAR(p.y, at.y + kPointerLift * std::cos(rad), 1e-3) << id;
    EXPECT_FLOAT_EQ(pointer.rotation, card.rotation);
}

TEST(TableTutorial, TheFirstMatchIsTheScriptedRoundWithOnlyBid1) {
    const TutorialContent content = ShippedTutorial();
    TableWorld w(3, /*tutorialDone=*/false);
    // Lv5 here and the team mode in Open both disagree with the tutorial, so the Lv1 seats and
    // ClassicSolo below must come from its own set-up.
    w.profile.bot1 = w.profile.bot2 = w.profile.bot3 = AILevel::Lv5;
    w.Open(GameMode::ClassicTeam);
    ASSERT_TRUE(w.game.TutorialMatch());
    EXPECT_EQ(w.game.gameMode, GameMode::ClassicSolo);
    EXPECT_EQ(w.game.firstPlayer, 0);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(w.game.Player(i).aiLevel, AILevel::Lv1);
    // Nine bags leave seat 2 one short of ten, and a target of 10 points is within reach of a
    // single bid of 1.
    EXPECT_EQ(w.game.Player(2).bag, 9);
    EXPECT_EQ(w.game.targetPoint, 10);
    EXPECT_TRUE(w.Shown("TutorialCanvas"));
    EXPECT_TRUE(Step(w, 1).active());
    EXPECT_FALSE(Step(w, 2).active());
    EXPECT_FALSE(Step(w, 3).active());
    EXPECT_EQ(Step(w, 1).Find("text")->Text(), content.openingText);
    EXPECT_TRUE(w.Shown("soloUI"));

    // Nothing is dealt until the opening message is read.
    w.Advance(10);
    EXPECT_FALSE(w.game.dealing);
    w.Tap("TutorialContinue");
    w.Tap("TutorialContinue");  // gone after the first press
    EXPECT_TRUE(w.game.dealing);
    w.Deal();
    EXPECT_EQ(w.game.Player(0).playerDeck.size(), 13u);
    ASSERT_TRUE(w.Shown("BidPanel"));
    EXPECT_FALSE(Step(w, 1).active());
    EXPECT_TRUE(Step(w, 2).active());
    for (int i = 0; i < kBidButtons; ++i)
        EXPECT_EQ(w.N("Bid" + std::to_string(i)).button->interactable, i == 1) << i;

    w.Tap("PauseButton");  // no pause in the tutorial
    EXPECT_FALSE(w.Shown("soloPausePanel"));
    // Bid 3 is disabled, so this tap must leave the panel up.
    w.BidByTap(3);
    EXPECT_TRUE(w.Shown("BidPanel"));
    w.BidByTap(1);
    EXPECT_FALSE(w.Shown("BidPanel"));
    EXPECT_EQ(w.game.Player(0).bid, 1);
    EXPECT_EQ(w.game.state, GameState::Play);
    EXPECT_FALSE(Step(w, 2).active());
    EXPECT_TRUE(Step(w, 3).active());
    EXPECT_EQ(w.N("tutorialText").Text(), content.hints[0]);
    ExpectPointerOn(w, content.plays[0][0]);
}

TEST(TableTutorial, OnlyThePointedCardPlaysAndEachTrickMovesThePointer) {
    const TutorialContent content = ShippedTutorial();
    TableWorld w(3, false);
    w.Open(GameMode::ClassicSolo);
    w.Tap("TutorialContinue");
    w.Deal();
    w.BidByTap(1);
    for (std::size_t t = 0; t < content.plays[0].size(); ++t) {
        SCOPED_TRACE(t);
        // The human's turn in trick t.
        for (int step = 0; step < 10000; ++step) {
            // The computer seats get at most 10000 steps of 0.05, or 500 simulated seconds, to
            // bring the turn round; the assertion after the loop catches a round that stalls.
            if (w.game.currentPlayer == 0 && w.game.state == GameState::Play) break;
            w.Advance(0.05);
        }
        ASSERT_EQ(w.game.currentPlayer, 0);
        const CardId scripted = content.plays[0][t];
        EXPECT_TRUE(Step(w, 3).active());
        EXPECT_EQ(w.N("tutorialText").Text(), content.hints[t]);
        ExpectPointerOn(w, scripted);
        // This is a copy, as the deck changes once a card is played. It is both the list to walk
        // and the value that the wrong taps must leave unchanged.
        const auto hand = w.game.Player(0).playerDeck;
        for (const CardId other : hand) {
            if (other == scripted) continue;
            w.Tap(w.CardNode(other));
            w.Advance(0.11);
        }
        EXPECT_EQ(w.game.Player(0).playerDeck, hand);
        w.Tap(w.CardNode(scripted));
        EXPECT_EQ(w.game.Player(0).playerDeck.size(), hand.size() - 1);
        EXPECT_FALSE(Step(w, 3).active());
    }
    // The computer seats finish the last trick, then the pause and the panel's delay.
    w.Advance(3 * 1.0 + GameController::kTrickPause + GameController::kPanelDelay);
    EXPECT_TRUE(w.Shown("tutorialDeadPanel"));
    // The tutorial ends on a panel of its own, so the ordinary result panel must stay hidden.
    EXPECT_EQ(w.ResultPanelShown(), nullptr);
    EXPECT_EQ(w.result.Panel(), ResultPanel::TutorialEnd);
}

TEST(TableTutorial, CompletingItWritesTheFlagAndTheNextMatchIsNormal) {
    TableWorld w(3, false);
    w.Open(GameMode::ClassicSolo);
    w.Tap("TutorialContinue");
    ASSERT_TRUE(w.PlayToEnd());
    ASSERT_TRUE(w.Shown("tutorialDeadPanel"));
    // Reaching the end panel does not write the flag; pressing its button does.
    EXPECT_FALSE(IsSet(w.store, StateKeys::Tutorial));
    w.Tap("TutorialDoneButton");
    EXPECT_EQ(w.store.GetText("Tutorial"), "true");
    EXPECT_TRUE(w.game.kind.isCompleteTutorial);
    EXPECT_EQ(w.scenes.ActiveName(), "MainMenu");
    // The engine holds the script by plain pointer. Left set, it would still be there when the
    // next match opens below.
    EXPECT_EQ(w.game.tutorialScript, nullptr);

    w.Open(GameMode::ClassicTeam);
    EXPECT_FALSE(w.game.TutorialMatch());
    EXPECT_EQ(w.game.gameMode, GameMode::ClassicTeam);
    EXPECT_FALSE(w.Shown("TutorialCanvas"));
}

TEST(TableTutorial, ContentThatDoesNotLoadGivesANormalMatch) {
    // Capturing starts before the world exists, so nothing logged while the match opens is missed.
    test::LogCapture log;
    TableWorld w(3, false);
    // The tutorial is still due for this player, so the unreadable path is what leads to the
    // normal match. It has to be set before Open.
    w.tutorialPath = "/nonexistent/tutorial.json";
    w.Open(GameMode::ClassicTeam);
    EXPECT_FALSE(w.game.TutorialMatch());
    EXPECT_EQ(w.game.gameMode, GameMode::ClassicTeam);
    EXPECT_FALSE(w.Shown("TutorialCanvas"));
    w.Deal();
    EXPECT_TRUE(w.Shown("BidPanel"));
    const auto lines = log.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("normal match") != std::string::npos;
    }));
}

}  // namespace
}  // namespace spades

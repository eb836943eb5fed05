/*
 * Plays the opening of a match on a real table under a virtual clock and checks what the bid panel
 * shows, refuses and starts. A test builds a world from a fixed seed, opens a mode and runs the
 * deal to its end, since the panel comes up only then. After that it taps buttons, or swaps the
 * human's hand and opens the panel again, and reads the outcome from the scene nodes and the match
 * state. The refusals expected of a mode are worked out here from the hand, apart from the table's
 * own rule.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "match/BidRules.h"
#include "support/TableWorld.h"
#include "table_ui/BidPanel.h"

namespace spades {
namespace {

using test::TableWorld;

Node& Button(TableWorld& w, int bid) {
    return w.N("Bid" + std::to_string(bid));
}

// The buttons a mode refuses, from the hand the human holds.
std::set<int> Refused(GameMode mode, const std::vector<CardId>& hand) {
    const int spades = static_cast<int>(std::count_if(hand.begin(), hand.end(), IsSpade));
    switch (mode) {
        case GameMode::NoFaceSolo:
        case GameMode::NoFaceTeam:
            return {11, 12, 13};
        case GameMode::SuicideSolo:
        case GameMode::SuicideTeam:
            return {1, 2, 3};
        case GameMode::WhizSolo:
        // Whiz leaves nil and the exact spade count: with 3 spades, 0 and 3 stay on. With none the
        // two coincide and only 0 stays.
        case GameMode::WhizTeam: {
            std::set<int> all;
            for (int i = 0; i < kBidButtons; ++i)
                if (i != 0 && i != spades) all.insert(i);
            return all;
        }
        default:
            return {};
    }
}

TEST(BidPanel, ButtonsAreEnabledAndFadedByMode) {
    for (const GameMode mode : {GameMode::ClassicSolo, GameMode::BlindBidTeam, GameMode::NoFaceTeam,
                                GameMode::SuicideSolo, GameMode::WhizSolo, GameMode::WhizTeam,
                                GameMode::solo, GameMode::flashMode}) {
        SCOPED_TRACE(std::string(ModeName(mode)));
        // A fresh world per mode: it goes out of scope before the next is built, as only one match
        // controller may exist at a time.
        TableWorld w(31);
        w.Open(mode);
        w.Deal();
        ASSERT_TRUE(w.Shown("BidPanel"));
        ASSERT_TRUE(w.Shown("panel"));
        Node& panel = w.N("BidPanel");
        // The buttons, the title, the hint's frame, the bid effect.
        ASSERT_EQ(panel.ChildCount(), static_cast<std::size_t>(kBidButtons) + 3);
        for (std::size_t i = kBidButtons; i < panel.ChildCount(); ++i)
            EXPECT_FALSE(panel.Child(i)->button.has_value());  // no bid after the buttons
        // Read after the deal, because the Whiz answer depends on the cards actually held.
        const auto refused = Refused(mode, w.game.Player(0).playerDeck.ToVector());
        for (int i = 0; i < kBidButtons; ++i) {
            Node& b = Button(w, i);
            EXPECT_EQ(b.SiblingIndex(), static_cast<std::size_t>(i));
            EXPECT_EQ(b.Child(0)->Text(), std::to_string(i));
            const bool off = refused.count(i) > 0;
            EXPECT_EQ(b.button->interactable, !off) << i;
            EXPECT_EQ(b.color, off ? kBidFaded : kBidOpaque) << i;
        }
    }
}

TEST(BidPanel, WhizReappliesTheRuleToEveryButtonEachOpening) {
    TableWorld w(5);
    w.Open(GameMode::WhizTeam);
    w.Deal();
    // A reference, so the assignments below change the hand the match itself holds; a copy would
    // leave the panel's rule unmoved.
    auto& hand = w.game.Player(0).playerDeck;
    hand = {1, 2, 3, 40, 41, 42};  // 3 spades
    w.Table().EnableBidPanel();
    EXPECT_TRUE(Button(w, 3).button->interactable);
    hand = {1, 2, 40, 41, 42, 43, 44};  // 5 spades: 3 goes off, 5 comes on
    w.Table().EnableBidPanel();
    EXPECT_FALSE(Button(w, 3).button->interactable);
    EXPECT_EQ(Button(w, 3).color, kBidFaded);
    EXPECT_TRUE(Button(w, 5).button->interactable);
    EXPECT_EQ(Button(w, 5).color, kBidOpaque);
    EXPECT_TRUE(Button(w, 0).button->interactable);
    hand = {1, 2, 3};  // no spades: only nil
    w.Table().EnableBidPanel();
    for (int i = 1; i < kBidButtons; ++i)
        EXPECT_FALSE(Button(w, i).button->interactable) << i;
}

TEST(BidPanel, ABidButtonBidsClosesThePanelAndStartsPlay) {
    TableWorld w(8);
    w.Open(GameMode::SuicideSolo);
    w.Deal();
    w.BidByTap(2);  // refused in Suicide
    EXPECT_TRUE(w.Shown("BidPanel"));
    EXPECT_EQ(w.game.state, GameState::Other);
    w.BidByTap(5);
    EXPECT_EQ(w.game.Player(0).bid, 5);
    EXPECT_FALSE(w.Shown("BidPanel"));
    EXPECT_FALSE(w.Shown("panel"));
    EXPECT_EQ(w.game.state, GameState::Play);
    // Every card-play component knows the human's bid.
    EXPECT_EQ(w.computers[1]._play.bidList.front(), 5);
}

TEST(BidPanel, MirrorModesNeverShowThePanel) {
    TableWorld w(8);
    w.Open(GameMode::MirrorSolo);
    w.Deal();
    EXPECT_FALSE(w.Shown("BidPanel"));
    EXPECT_FALSE(w.Shown("panel"));
    EXPECT_EQ(w.game.state, GameState::Play);
}

TEST(BidPanel, BlindBidHandsShowBacksUntilTheBid) {
    TableWorld w(12);
    // Must come before Open: the table takes its profile pointer when the scene is built, and data
    // stays null without this call.
    w.UseProfile();
    w.Open(GameMode::BlindBidSolo);
    w.Deal();
    const std::string back = w.data->cardBack;
    ASSERT_FALSE(back.empty());
    // A copy of the ids, so the same cards are compared before and after the bid.
    const auto hand = w.game.Player(0).playerDeck;
    for (const CardId id : hand)
        EXPECT_EQ(w.CardNode(id).picture, back);
    w.BidByTap(4);
    for (const CardId id : hand)
        EXPECT_EQ(w.CardNode(id).picture, w.data->cardSkin + "/" + std::to_string(id));
}

TEST(BidPanel, TheBidEffectSitsOnTheSelectedBidButtonWhileThePanelIsShown) {
    TableWorld w(3);
    w.Open(GameMode::ClassicSolo);
    w.Deal();
    Node& fx = w.N("bidFX");
    EXPECT_FALSE(fx.active());
    // A press without release selects the button without bidding.
    w.scenes.PointerDown(Button(w, 6).WorldPosition());
    w.Advance(0);
    EXPECT_TRUE(fx.active());
    EXPECT_EQ(fx.position, Button(w, 6).position);
    EXPECT_TRUE(fx.effect.playing);
    EXPECT_EQ(fx.effect.name, "bid");
    // Counted before the release, so that a restart of the effect on the same button would show as
    // a higher number.
    const int plays = fx.effect.plays;
    w.scenes.PointerUp({0, -460});  // released elsewhere: no bid
    w.Advance(0);
    EXPECT_EQ(fx.effect.plays, plays);  // stays on the same button, not restarted
    EXPECT_EQ(w.game.state, GameState::Other);
    w.BidByTap(2);
    // Asks about the whole hierarchy: the effect is a child of the panel, so closing the panel
    // hides it whatever its own flag says.
    EXPECT_FALSE(fx.ActiveInHierarchy());
}

}  // namespace
}  // namespace spades

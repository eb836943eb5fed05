/*
 * Checks the card and bid rules at two levels. The first tests call the TrickRules functions
 * directly with hands, a led suit and the broken flag; the later ones set up a trick in a
 * MatchWorld, act through a PlayerController and read the result from the game and the table. The
 * same situations appear at both levels, so a change to a rule usually needs both tables updated.
 * The bid tests work on the set of bids a mode offers and on the choice of the nearest one in it.
 * Card ids run by suit, 1-13 hearts, 14-26 diamonds, 27-39 clubs and 40-52 spades, and rise with
 * rank.
 */
#include <gtest/gtest.h>

#include "match/BidRules.h"
#include "match/TrickRules.h"
#include "support/MatchWorld.h"

namespace spades {
namespace {

using test::MatchWorld;

// The rules alone: the legal cards of a hand on a trick, and whether the card breaks spades.
TEST(TrickRules, LegalCardsOfAHandOnATrick) {
    struct Case {
        const char* what;
        CardMask hand;
        CurrentCard led;  // Any: the seat leads
        bool broken;
        CardMask legal;
        // The suit the seat is bound to, or Any when it leads or holds none of the led suit.
        CurrentCard follow;
    };
    using S = CurrentCard;
    const Case cases[] = {
        {"lead before spades are broken", {1, 20, 45}, S::Any, false, {1, 20}, S::Any},
        {"lead once spades are broken", {1, 20, 45}, S::Any, true, {1, 20, 45}, S::Any},
        {"lead from a hand of spades", {41, 45}, S::Any, false, {41, 45}, S::Any},
        {"follow diamonds", {14, 15, 30, 45}, S::Diamond, false, {14, 15}, S::Diamond},
        {"void in hearts plays anything", {14, 30, 45}, S::Heart, false, {14, 30, 45}, S::Any},
        {"follow spades", {5, 41, 44}, S::Spade, true, {41, 44}, S::Spade},
        {"void in spades", {5, 27}, S::Spade, true, {5, 27}, S::Any},
        {"an empty hand", {}, S::Club, true, {}, S::Any},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TrickRules::LegalCards(c.hand, c.led, c.broken), c.legal);
        EXPECT_EQ(TrickRules::SuitToFollow(c.hand, c.led), c.follow);
        // IsLegal has to agree with the mask from LegalCards for each held card, so the two cannot
        // drift apart.
        for (const CardId card : c.hand)
            EXPECT_EQ(TrickRules::IsLegal(c.hand, c.led, c.broken, card), c.legal.Has(card));
    }
}

TEST(TrickRules, ASpadeBreaksSpadesUnlessItFollowsASpadeLead) {
    struct Case {
        CardId card;
        CurrentCard led;
        bool broken;
        bool breaks;
    };
    const Case cases[] = {
        {45, CurrentCard::Any, false, true},     // a lead from a hand of spades
        {45, CurrentCard::Heart, false, true},   // a void seat trumps
        {45, CurrentCard::Heart, true, false},   // already broken
        {45, CurrentCard::Spade, false, false},  // following a spade lead
        {12, CurrentCard::Any, false, false},    // not a spade
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrickRules::BreaksSpades(c.card, c.led, c.broken), c.breaks) << c.card;
}

TEST(TrickRules, TrickWinnerOfCompleteTricks) {
    struct Case {
        std::array<CardId, 4> cards;  // by seat
        // Picks the led suit, since the cards lie by seat and not in the order played: with leader
        // 1, the card at index 1 was led.
        int leader;
        int winner;
    };
    const Case cases[] = {
        {{14, 20, 39, 26}, 0, 3},  // diamonds led; the club 39 cannot win
        {{26, 14, 20, 39}, 1, 0},  // the ace of diamonds lies at seat 0
        {{13, 5, 41, 40}, 1, 2},   // a heart lead trumped twice: the higher spade
        {{1, 40, 52, 51}, 1, 2},   // spades led
        {{1, 2, 3, 26}, 3, 3},     // nobody follows the diamond
        {{30, 29, 28, 27}, 2, 0},  // clubs all round
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrickRules::TrickWinner(c.cards, c.leader), c.winner)
            << c.cards[0] << "," << c.cards[1] << "," << c.cards[2] << "," << c.cards[3];
}

// One play attempt by the seat on turn, in a trick set up by hand.
struct PlayCase {
    const char* what;
    std::vector<CardId> hand;    // of the seat on turn
    // Its length also fixes the leader, because seat 0 must be the next to play.
    std::vector<CardId> played;  // earlier cards of the trick, from the leader
    bool breakOn;
    CardId card;
    bool accepted;
    // A refused card must leave the flag as it was, so here it equals breakOn in the refused rows.
    bool breakOnAfter;
};

TEST(TrickRules, FollowSuitAndSpadeLeadRules) {
    const PlayCase cases[] = {
        {"lead a heart", {1, 20, 45}, {}, false, 1, true, false},
        {"lead a spade before they are broken", {1, 20, 45}, {}, false, 45, false, false},
        {"lead a spade once broken", {1, 20, 45}, {}, true, 45, true, true},
        {"lead a spade from a hand of spades", {41, 45}, {}, false, 41, true, true},
        {"follow the led diamond", {14, 30, 45}, {15}, false, 14, true, false},
        {"discard a club while holding diamonds", {14, 30, 45}, {15}, false, 30, false, false},
        {"trump while holding diamonds", {14, 30, 45}, {15}, false, 45, false, false},
        {"void in hearts trumps and breaks spades", {14, 45}, {2}, false, 45, true, true},
        {"void in hearts discards", {14, 45}, {2}, false, 14, true, false},
        {"follow a spade lead", {5, 41}, {44}, true, 41, true, true},
        {"a card not in the hand", {5, 41}, {}, true, 6, false, true},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, because an attempt also blocks the next one for a short time
        // and would spoil the following row.
        MatchWorld w;
        // The human is on turn after the cards already played.
        const int leader = (4 - static_cast<int>(c.played.size())) % 4;
        // Seat 0 gets the hand under test. The other seats hold a heart, a diamond and a club
        // each, none of which appears in the human's hands or the played cards of the table.
        std::vector<std::vector<CardId>> hands = {c.hand, {3, 16, 31}, {4, 17, 32}, {5, 18, 33}};
        w.SetTrick(GameMode::ClassicSolo, hands, leader, c.played, c.breakOn);
        PlayerController& human = w.game.Player(0);
        // Acceptance is read from the hand: a played card leaves it, a refused one stays.
        const std::size_t before = human.playerDeck.size();
        human.TouchCard(c.card);
        EXPECT_EQ(human.playerDeck.size() < before, c.accepted);
        EXPECT_EQ(w.game.breakOn, c.breakOnAfter);
        // The animation belongs to the change from unbroken to broken, so a spade played when the
        // flag is already set must not start it again.
        EXPECT_EQ(w.table.breakAnims, c.breakOnAfter && !c.breakOn ? 1 : 0);
        if (c.accepted) {
            // currentStack is indexed by seat, while stackCard grows in the order of play, so the
            // same card is looked up at 0 in one and at the back in the other.
            EXPECT_EQ(w.game.currentStack[0], c.card);
            EXPECT_EQ(w.game.stackCard.back().cardId, c.card);
        } else {
            EXPECT_EQ(w.game.currentPlayer, 0);  // the turn stays
            EXPECT_EQ(w.game.stackCard.size(), c.played.size());
        }
    }
}

TEST(TrickRules, AttemptsOutOfTurnOrOutsidePlayAreIgnored) {
    MatchWorld w;
    w.SetTrick(GameMode::ClassicSolo, {{1, 2}, {3}, {4}, {5}}, 1, {});
    w.game.Player(0).TouchCard(1);  // seat 1 is on turn
    EXPECT_EQ(w.game.Player(0).playerDeck.size(), 2u);
    // Gives seat 0 the turn and the lead, so that the game state is the only thing left to refuse
    // the card.
    w.game.currentPlayer = 0;
    w.game.firstPlayer = 0;
    w.game.state = GameState::Other;
    w.game.Player(0).PlayCard(1);
    EXPECT_EQ(w.game.Player(0).playerDeck.size(), 2u);
}

// The wait counts from the last attempt that was looked at. The refused card at 0.00 starts it,
// the legal card at 0.05 is dropped, and the same card at 0.10 goes through although only 0.05 has
// passed since the dropped one. A dropped attempt therefore does not start the wait anew.
TEST(TrickRules, TwoTouchesWithinATenthOfASecondPlayAtMostOneCard) {
    MatchWorld w;
    w.SetTrick(GameMode::ClassicSolo, {{1, 2}, {3}, {4}, {5}}, 0, {});
    w.game.Player(0).PlayCard(40);  // refused (not held), but it is an attempt
    w.Advance(0.05);
    w.game.Player(0).PlayCard(1);
    EXPECT_EQ(w.game.Player(0).playerDeck.size(), 2u);
    w.Advance(0.05);
    w.game.Player(0).PlayCard(1);
    EXPECT_EQ(w.game.Player(0).playerDeck.size(), 1u);
}

TEST(TrickRules, TheHighestSpadeOrElseTheHighestOfTheLedSuitWins) {
    struct Case {
        int leader;
        std::vector<CardId> played;  // from the leader
        int winner;
    };
    const Case cases[] = {
        {0, {14, 20, 39, 26}, 3},  // diamonds led; the club 39 cannot win
        {1, {14, 20, 39, 26}, 0},  // led by seat 1: the ace of diamonds (26) is seat 0's card
        {2, {5, 41, 13, 40}, 3},   // a heart lead trumped twice: the higher spade
        {3, {40, 52, 51, 1}, 0},   // spades led
        {0, {26, 1, 2, 3}, 0},     // nobody follows
    };
    for (const Case& c : cases) {
        MatchWorld w;
        // Three cards are laid down by the setup and the fourth is really played, so the game
        // itself completes the trick and names the winner.
        std::vector<CardId> playedFirst3(c.played.begin(), c.played.begin() + 3);
        // The seat before the leader plays last: leader 2 gives (2 + 3) % 4 = 1.
        const int last = (c.leader + 3) % 4;
        std::vector<std::vector<CardId>> hands(4, std::vector<CardId>{});
        // The card is the only one in its hand, so it is legal whatever was led: it either follows
        // or the seat is void.
        hands[static_cast<std::size_t>(last)] = {c.played[3]};
        w.SetTrick(GameMode::ClassicSolo, hands, c.leader, playedFirst3, true);
        w.game.Player(last).PlayCard(c.played[3]);
        // Exactly one winner must be reported; the assertion also guards the index below.
        ASSERT_EQ(w.table.trickWinners.size(), 1u);
        EXPECT_EQ(w.table.trickWinners[0], c.winner);
    }
}

TEST(TrickRules, HumanHighlightShowsOnlyPlayableCards) {
    struct Case {
        std::vector<CardId> hand;
        std::vector<CardId> played;
        bool breakOn;
        // One entry for each card of the hand, in the same order; true marks a card that may not
        // be played now.
        std::vector<bool> dimmed;
    };
    const Case cases[] = {
        {{1, 20, 45}, {}, false, {false, false, true}},
        {{1, 20, 45}, {}, true, {false, false, false}},
        {{41, 45}, {}, false, {false, false}},
        {{1, 20, 45}, {15}, false, {true, false, true}},
        {{1, 30, 45}, {15}, false, {false, false, false}},  // void: nothing changes
    };
    for (const Case& c : cases) {
        MatchWorld w;
        // One card played gives (4 - 1) % 4 = 3, so seat 3 led and seat 0 is next. With none
        // played, the remainder turns 4 into 0 and seat 0 leads.
        const int leader = (4 - static_cast<int>(c.played.size())) % 4;
        w.SetTrick(GameMode::ClassicSolo, {c.hand, {}, {}, {}}, leader, c.played, c.breakOn);
        w.game.Player(0).SuggestionCard();
        const auto& cards = w.game.Player(0).deckList;
        for (std::size_t i = 0; i < cards.size(); ++i)
            EXPECT_EQ(cards[i].dimmed, c.dimmed[i]) << i;
    }
}

TEST(BidRules, HumanPanelOffersTheBidsOfTheMode) {
    const std::vector<CardId> threeSpades = {1, 2, 40, 41, 42};
    const std::vector<CardId> noSpades = {1, 2, 3};
    // Turns the set of allowed buttons into a list of bids, button i standing for bid i, so that a
    // failure prints the bids.
    auto bids = [](AllowedBids a) {
        std::vector<int> v;
        for (int i = 0; i < kBidButtons; ++i)
            if (a.test(static_cast<std::size_t>(i))) v.push_back(i);
        return v;
    };
    // All of 0 to 13, so the count alone is enough here.
    EXPECT_EQ(bids(AllowedHumanBids(GameMode::ClassicSolo, threeSpades, false)).size(), 14u);
    EXPECT_EQ(bids(AllowedHumanBids(GameMode::NoFaceTeam, threeSpades, false)),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Nil, or at least 4; the gap from 1 to 3 is what ClosestAllowedBid has to bridge.
    EXPECT_EQ(bids(AllowedHumanBids(GameMode::SuicideSolo, threeSpades, false)),
              (std::vector<int>{0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    // Nil, or exactly the number of spades held, here 40, 41 and 42. Without spades both choices
    // fall together at 0.
    EXPECT_EQ(bids(AllowedHumanBids(GameMode::WhizTeam, threeSpades, false)),
              (std::vector<int>{0, 3}));
    EXPECT_EQ(bids(AllowedHumanBids(GameMode::WhizSolo, noSpades, false)), (std::vector<int>{0}));
    // The panel has nothing to offer in this mode, so code that picks from the set must cope with
    // an empty one.
    EXPECT_TRUE(AllowedHumanBids(GameMode::MirrorSolo, threeSpades, false).none());
    EXPECT_EQ(bids(AllowedHumanBids(GameMode::SuicideTeam, threeSpades, true)),
              (std::vector<int>{1}));
}

// A wanted bid the panel refuses gives way to the nearest it offers, the lower on a tie.
TEST(BidRules, ClosestAllowedBidIsTheNearestOffered) {
    const std::vector<CardId> threeSpades = {1, 2, 40, 41, 42};
    // The sets are named because the table below keeps references to them; they must outlive it.
    const AllowedBids suicide = AllowedHumanBids(GameMode::SuicideSolo, threeSpades, false);
    const AllowedBids whiz = AllowedHumanBids(GameMode::WhizTeam, threeSpades, false);
    const struct {
        const AllowedBids& allowed;
        int wanted, expected;
    } cases[] = {{suicide, 5, 5}, {suicide, 1, 0}, {suicide, 2, 0}, {suicide, 3, 4},
                 {whiz, 2, 3},    {whiz, 1, 0},    {whiz, 9, 3}};
    // On {0, 4, ...} a wish for 2 is two away from both 0 and 4 and goes down to 0, while 3 goes
    // up to 4. On {0, 3} a wish for 9 drops to 3, the highest on offer.
    for (const auto& c : cases)
        EXPECT_EQ(ClosestAllowedBid(c.allowed, c.wanted), c.expected) << c.wanted;
    // -1 is no bid, so a caller must test for it before using the result.
    EXPECT_EQ(ClosestAllowedBid(AllowedBids{}, 4), -1);
}

}  // namespace
}  // namespace spades

/*
 * Checks which card a computer seat chooses in a described situation, across strengths, modes,
 * bids and tricks taken. A situation is laid out in a match world, then the solo or the
 * partnership routine is asked for a card; where the choice is a random draw it is asked many
 * times, and the set of answers must equal the expected set. The seat's hold on spades is state
 * that outlives a decision: one choice can set or lift it for the next, so the helpers put it back
 * before each draw, except where its lasting is what is tested. Further tests call the random
 * picks directly, and the last one runs thousands of random situations and checks that every
 * choice is legal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ai/Hands.h"
#include "platform/Random.h"
#include "support/MatchWorld.h"

namespace spades {
namespace {

using namespace test;
using L = AILevel;
using Cards = std::set<CardId>;

// One decision of the seat on turn: its hand, the cards already in the trick (from the
// leader), the bids and tricks of all four seats.
struct Spot {
    GameMode mode = GameMode::ClassicSolo;
    int seat = 1;
    std::vector<CardId> hand{};
    std::vector<CardId> played{};
    // Whether spades are broken. It is set by hand and not derived from the cards played: some
    // cases put a spade on the table and leave this false.
    bool breakOn = false;
    // With 3 for everyone and no tricks taken, nobody is on a nil, no bid is made and no bid
    // reaches 7, so a spot that leaves both arrays alone tests ordinary play towards an open bid.
    std::array<int, 4> bids{3, 3, 3, 3};
    std::array<int, 4> tricks{};
    // The hold on spades that the seat brings into the decision. While it is set, the random picks
    // offer no spade unless the hand has nothing else.
    bool notSpade = false;
};

// Lays the spot out so that the seat is next to play. The other three hands stay empty, so they
// can influence a choice only through the table, the bids and the tricks.
void Build(MatchWorld& w, const Spot& s, L level) {
    const int n = static_cast<int>(s.played.size());
    std::vector<std::vector<CardId>> hands(4);
    hands[static_cast<std::size_t>(s.seat)] = s.hand;
    // The leader sits as many places before the seat as there are cards on the table; adding 4
    // keeps the value from going negative. Seat 1 with three cards played gives (1 - 3 + 4) % 4 =
    // 2, so seats 2, 3 and 0 have played and seat 1 is last.
    w.SetTrick(s.mode, hands, (s.seat - n + 4) % 4, s.played, s.breakOn);
    for (int i = 0; i < 4; ++i) {
        w.game.Player(i).bid = s.bids[static_cast<std::size_t>(i)];
        w.game.Player(i).trick = s.tricks[static_cast<std::size_t>(i)];
    }
    // Runs after the bids are written, so that what is gathered from them belongs to this spot and
    // not to the state left by the trick setup.
    w.game.GetBid();
    w.game.Player(s.seat).aiLevel = level;
    // Overwrites the seat's hold on every call, with false unless the spot says otherwise. A test
    // that wants the hold to carry over has to save it around this call.
    w.computers[s.seat]._play._notSpade = s.notSpade;
}

// The routine the driver uses for the mode.
CardId Decide(MatchWorld& w, int seat) {
    AIPlay& play = w.computers[seat]._play;
    return IsSoloScored(w.game.gameMode) ? play._PlayCard(w.View(seat))
                                         : play._PlayCardTeamMode(w.View(seat));
}

// Every card the seat chooses over many draws, each from the same starting state.
Cards Choices(const Spot& s, L level) {
    // The fixed seed makes the 60 draws the same on each run. The generator moves on between draws
    // while the cards stay put, since a decision returns a card without playing it.
    MatchWorld w(17);
    Build(w, s, level);
    Cards seen;
    for (int i = 0; i < 60; ++i) {
        // A lead can set the hold and a discard can lift it, so without this line the later draws
        // would start from a different state than the first and the set would mix two situations.
        w.computers[s.seat]._play._notSpade = s.notSpade;
        seen.insert(Decide(w, s.seat));
    }
    return seen;
}

struct PlayCase {
    const char* what;
    // Both ends are included, so Lv1 to Lv5 runs the spot five times.
    L from, to;  // strengths the case holds for
    Spot spot;
    Cards expected;
};

PlayCase Case(const char* what, L from, L to, Spot spot, Cards expected) {
    return {what, from, to, std::move(spot), std::move(expected)};
}

// Compares whole sets, so a case fails on a card that should not be chosen and also on an expected
// card that never turns up. Each strength gets its own world, and a failure does not stop the
// cases after it.
void ExpectChoices(const std::vector<PlayCase>& cases) {
    for (const PlayCase& c : cases)
        for (int l = static_cast<int>(c.from); l <= static_cast<int>(c.to); ++l) {
            const auto level = static_cast<L>(l);
            SCOPED_TRACE(std::string(c.what) + " at " + LevelName(level));
            EXPECT_EQ(Choices(c.spot, level), c.expected);
        }
}

// The heart pair shows whether the seat went high or low. The lone diamond comes out either way,
// and the spade ace shows whether spades were offered at all.
const std::vector<CardId> kMixed = {H(5), H(K), D(9), S(A)};

// Nothing is on the table, so seat 1 leads. The expected sets hold one card per suit on offer,
// because the suit is drawn at random and the card is then its highest or lowest. An ordinary lead
// offers no spade even when they are broken, while a low lead against a nil does, unless the hold
// was already set.
TEST(AIPlay, Leading) {
    ExpectChoices({
        Case("leads the highest card of a side suit", L::Lv1, L::Lv5, {.hand = kMixed},
             {H(K), D(9)}),
        Case("no spade lead even once broken", L::Lv1, L::Lv5, {.hand = kMixed, .breakOn = true},
             {H(K), D(9)}),
        Case("a hand of spades leads its lowest", L::Lv1, L::Lv5, {.hand = {S(3), S(9)}}, {S(3)}),
        // Seat 3 bid nil and has no trick yet: lead low instead.
        Case("leads low under an intact nil", L::Lv1, L::Lv5,
             {.hand = kMixed, .bids = {3, 3, 3, 0}}, {H(5), D(9)}),
        Case("leads low under an intact nil, spades broken", L::Lv1, L::Lv5,
             {.hand = kMixed, .breakOn = true, .bids = {3, 3, 3, 0}}, {H(5), D(9), S(A)}),
        Case("leads low under an intact nil, spades held back", L::Lv1, L::Lv5,
             {.hand = kMixed, .breakOn = true, .bids = {3, 3, 3, 0}, .notSpade = true},
             {H(5), D(9)}),
        Case("a nil that has taken a trick changes nothing", L::Lv1, L::Lv5,
             {.hand = kMixed, .bids = {3, 3, 3, 0}, .tricks = {0, 0, 0, 1}}, {H(K), D(9)}),
        // Partnerships: seat 3 is seat 1's partner, seat 2 an opponent.
        Case("the partner's nil does not make it lead low", L::Lv1, L::Lv5,
             {.mode = GameMode::ClassicTeam, .hand = kMixed, .bids = {3, 3, 3, 0}}, {H(K), D(9)}),
        Case("an opponent's nil does", L::Lv1, L::Lv5,
             {.mode = GameMode::ClassicTeam, .hand = kMixed, .bids = {3, 3, 0, 3}}, {H(5), D(9)}),
    });
}

// The spot starts with the hold off, so finding it set afterwards shows that the lead itself
// turned it on.
TEST(AIPlay, LeadingHoldsSpadesBackForLaterDecisions) {
    MatchWorld w;
    Build(w, {.hand = kMixed}, L::Lv3);
    Decide(w, 1);
    EXPECT_TRUE(w.computers[1]._play._notSpade);
}

// The nil rules apply in each position at the table: follow with the lowest, lead low, discard
// low. What differs by strength is a void hand with spades broken: Lv1 and Lv2 may throw a spade
// unless the hold is already on, while from Lv3 spades are kept back even when the hold was off.
TEST(AIPlay, NilBidder) {
    const std::array<int, 4> nil{3, 0, 3, 3};
    ExpectChoices({
        Case("follows with its lowest", L::Lv1, L::Lv5,
             {.hand = {H(3), H(Q), D(4)}, .played = {H(10)}, .bids = nil}, {H(3)}),
        Case("follows with its lowest when last", L::Lv1, L::Lv5,
             {.hand = {H(3), H(Q), D(4)}, .played = {H(2), H(4), H(10)}, .bids = nil}, {H(3)}),
        Case("a hand of spades plays its lowest spade", L::Lv1, L::Lv5,
             {.hand = {S(3), S(9)}, .played = {H(10)}, .bids = nil}, {S(3)}),
        Case("a hand of spades leads its lowest spade", L::Lv1, L::Lv5,
             {.hand = {S(3), S(9)}, .bids = nil}, {S(3)}),
        Case("leads low", L::Lv1, L::Lv5, {.hand = {H(3), H(Q), D(4), S(2)}, .bids = nil},
             {H(3), D(4)}),
        Case("leads low, spades too once broken", L::Lv1, L::Lv5,
             {.hand = {H(3), H(Q), D(4), S(2)}, .breakOn = true, .bids = nil}, {H(3), D(4), S(2)}),
        Case("void from Lv3 discards low and keeps spades back", L::Lv3, L::Lv5,
             {.hand = {D(4), D(Q), C(9), S(2)}, .played = {H(10)}, .breakOn = true, .bids = nil},
             {D(4), C(9)}),
        Case("void at Lv1 and Lv2 may discard a spade", L::Lv1, L::Lv2,
             {.hand = {D(4), D(Q), C(9), S(2)}, .played = {H(10)}, .breakOn = true, .bids = nil},
             {D(4), C(9), S(2)}),
        // A nil that has taken a trick is still played as a nil.
        Case("a broken nil still keeps spades back", L::Lv3, L::Lv5,
             {.hand = {D(4), D(Q), C(9), S(2)},
              .played = {H(10)},
              .breakOn = true,
              .bids = nil,
              .tricks = {0, 1, 0, 0}},
             {D(4), C(9)}),
        Case("void at Lv1 and Lv2 keeps an earlier hold on spades", L::Lv1, L::Lv2,
             {.hand = {D(4), D(Q), C(9), S(2)},
              .played = {H(10)},
              .breakOn = true,
              .bids = nil,
              .notSpade = true},
             {D(4), C(9)}),
    });
}

// From Lv3 a hand of spades plays its lowest spade outright, without the random pick that
// would lift the hold on spades.
TEST(AIPlay, HandOfSpadesFromLv3SkipsTheRandomPick) {
    // The second pair describes seat 1 with a bid of 2 and two tricks taken, so its bid is made;
    // the first puts it on a nil. Both situations lead to a low card.
    const std::array<int, 4> nil{3, 0, 3, 3}, made{2, 2, 2, 2}, tricks{0, 2, 0, 0};
    for (const bool isNil : {true, false}) {
        for (const L level : {L::Lv1, L::Lv2, L::Lv3, L::Lv4, L::Lv5}) {
            SCOPED_TRACE(std::string(isNil ? "nil" : "made") + " at " + LevelName(level));
            MatchWorld w;
            Build(w,
                  {.hand = {S(3), S(9)},
                   .played = {H(10)},
                   .bids = isNil ? nil : made,
                   .tricks = isNil ? std::array<int, 4>{} : tricks,
                   .notSpade = true},
                  level);
            EXPECT_EQ(Decide(w, 1), S(3));
            // S3 comes out by either route, so the card cannot tell them apart. The hold can: a
            // random pick from a hand of nothing but spades clears it, and the direct route leaves
            // it on.
            EXPECT_EQ(w.computers[1]._play._notSpade, level >= L::Lv3);
        }
    }
}

// A bid counts as made once the tricks reach or pass it, and the seat then plays low. The
// exception is Lv5 while another seat bid 7 or more, which goes on playing high. An intact nil
// elsewhere outranks that exception and brings low play back.
TEST(AIPlay, BidMade) {
    // Seat 1 bid 2 and has taken 2.
    const std::array<int, 4> made{2, 2, 2, 2};
    const std::array<int, 4> bigBid{2, 2, 7, 2};  // seat 2 bid 7
    const std::array<int, 4> sixBid{2, 2, 6, 2};
    const std::array<int, 4> tricks{0, 2, 0, 0};
    const std::array<int, 4> nilAndBig{2, 2, 7, 0};  // and seat 3 is on an intact nil
    ExpectChoices({
        Case("follows with its lowest", L::Lv1, L::Lv5,
             {.hand = {H(3), H(Q)}, .played = {H(10)}, .bids = made, .tricks = tricks}, {H(3)}),
        Case("leads low", L::Lv1, L::Lv5,
             {.hand = {H(3), H(Q), D(9), S(2)}, .bids = made, .tricks = tricks}, {H(3), D(9)}),
        Case("void discards low", L::Lv1, L::Lv5,
             {.hand = {D(4), D(9), C(2), S(5)},
              .played = {H(10)},
              .breakOn = true,
              .bids = made,
              .tricks = tricks},
             {D(4), C(2), S(5)}),
        Case("a hand of spades plays its lowest spade", L::Lv1, L::Lv5,
             {.hand = {S(3), S(9)}, .breakOn = true, .bids = made, .tricks = tricks}, {S(3)}),
        Case("more tricks than bid still counts as made", L::Lv1, L::Lv5,
             {.hand = {H(3), H(Q)}, .played = {H(10)}, .bids = made, .tricks = {0, 5, 0, 0}},
             {H(3)}),
        // Lv5 keeps taking tricks while some other seat bid 7 or more.
        Case("Lv5 follows high after a bid of 7", L::Lv5, L::Lv5,
             {.hand = {H(3), H(Q)}, .played = {H(10)}, .bids = bigBid, .tricks = tricks}, {H(Q)}),
        Case("Lv5 trumps high after a bid of 7", L::Lv5, L::Lv5,
             {.hand = {D(4), D(9), S(2), S(J)},
              .played = {H(10)},
              .breakOn = true,
              .bids = bigBid,
              .tricks = tricks},
             {S(J)}),
        Case(
            "Lv5 discards high while spades are unbroken", L::Lv5, L::Lv5,
            {.hand = {D(4), D(9), S(2), S(J)}, .played = {H(10)}, .bids = bigBid, .tricks = tricks},
            {D(9)}),
        Case("Lv5 leads its highest spade once broken", L::Lv5, L::Lv5,
             {.hand = {H(3), H(Q), S(2), S(J)}, .breakOn = true, .bids = bigBid, .tricks = tricks},
             {S(J)}),
        Case("Lv5 leads a side suit high while unbroken", L::Lv5, L::Lv5,
             {.hand = {H(3), H(Q), D(4), S(J)}, .bids = bigBid, .tricks = tricks}, {H(Q), D(4)}),
        Case("a bid of 6 is not enough", L::Lv5, L::Lv5,
             {.hand = {H(3), H(Q)}, .played = {H(10)}, .bids = sixBid, .tricks = tricks}, {H(3)}),
        Case("only Lv5 plays on after a bid of 7", L::Lv1, L::Lv4,
             {.hand = {H(3), H(Q)}, .played = {H(10)}, .bids = bigBid, .tricks = tricks}, {H(3)}),
        Case(
            "its own bid of 7 does not count", L::Lv5, L::Lv5,
            {.hand = {H(3), H(Q)}, .played = {H(10)}, .bids = {2, 7, 2, 2}, .tricks = {0, 7, 0, 0}},
            {H(3)}),
        // An intact nil comes first, even for Lv5 after a bid of 7.
        Case("follows low under an intact nil", L::Lv1, L::Lv5,
             {.hand = {H(3), H(Q)}, .played = {H(10)}, .bids = nilAndBig, .tricks = tricks},
             {H(3)}),
        Case("discards low under an intact nil", L::Lv1, L::Lv5,
             {.hand = {D(4), D(9), S(5), S(J)},
              .played = {H(10)},
              .breakOn = true,
              .bids = nilAndBig,
              .tricks = tricks},
             {D(4), S(5)}),
    });
}

// In partnerships the bid is made when the two partners' tricks reach their two bids.
// Following a heart 10 with H3 and HQ at Lv4: made plays H3, open beats with HQ.
TEST(AIPlay, PartnershipBidMadeCountsBothPartners) {
    // One table serves both scorings, with the expected answer for each. In the first row seats 1
    // and 3 bid 2 + 2 and took 0 + 4, so the side is made, while seat 1 alone has 0 of 2. In the
    // second row seat 1 has 3 of 2, but the side has 3 of 6. This local type hides the helper
    // function of the same name inside the test.
    struct Case {
        const char* what;
        int seat;
        std::array<int, 4> bids, tricks;
        bool madeTeam, madeAlone;
    };
    const Case cases[] = {
        {"seat 1 made through seat 3", 1, {3, 2, 3, 2}, {0, 0, 0, 4}, true, false},
        {"seat 1 made alone, the side not", 1, {3, 2, 3, 4}, {0, 3, 0, 0}, false, true},
        {"seat 2 made through seat 0", 2, {2, 5, 2, 5}, {4, 0, 0, 0}, true, false},
        {"seat 2 open: seats 1 and 3 do not count", 2, {2, 1, 3, 1}, {0, 5, 0, 5}, false, false},
        {"seat 3 made through seat 1", 3, {5, 2, 5, 2}, {0, 4, 0, 0}, true, false},
        {"exactly the side's bids", 3, {5, 2, 5, 2}, {0, 1, 0, 3}, true, true},
    };
    for (const Case& c : cases) {
        for (const GameMode mode : {GameMode::ClassicTeam, GameMode::ClassicSolo}) {
            SCOPED_TRACE(std::string(c.what) + " in " + std::string(ModeName(mode)));
            const bool made = IsPartnership(mode) ? c.madeTeam : c.madeAlone;
            // The seat varies from row to row, but one card is on the table each time, so the seat
            // asked is second to play in all of them and the position rules stay the same.
            const Spot s{.mode = mode,
                         .seat = c.seat,
                         .hand = {H(3), H(Q)},
                         .played = {H(10)},
                         .bids = c.bids,
                         .tricks = c.tricks};
            EXPECT_EQ(Choices(s, L::Lv4), Cards{made ? H(3) : H(Q)});
        }
    }
}

// Once the side's bid is made, the partner's intact nil makes the seat play low. Before that it is
// ignored, as the partnership cases for leading and for second or third position show.
TEST(AIPlay, PartnershipBidMadeStillMindsThePartnersNil) {
    // Side 1 bid 3 + nil and took 4: made. The partner's nil is intact, so play low, even at
    // Lv5 with a bid of 7 elsewhere; once the nil is broken, Lv5 plays high.
    const Spot intact{.mode = GameMode::ClassicTeam,
                      .hand = {H(3), H(Q)},
                      .played = {H(10)},
                      .bids = {7, 3, 3, 0},
                      .tricks = {0, 4, 0, 0}};
    EXPECT_EQ(Choices(intact, L::Lv5), Cards{H(3)});
    Spot broken = intact;
    // The side still has 4 tricks against a bid of 3, so the bid is made in both spots. Moving one
    // trick to seat 3 changes nothing but the nil, which puts the change from H3 to HQ down to
    // that alone.
    broken.tricks = {0, 3, 0, 1};
    EXPECT_EQ(Choices(broken, L::Lv5), Cards{H(Q)});
}

// From Lv2 up, a seat that can follow compares its hand with the led suit on the table: HQ goes
// over a 10, H3 goes under a king. A trump or another suit's ace does not enter into it, so HQ is
// played even when it can no longer win the trick.
TEST(AIPlay, SecondOrThird) {
    const std::vector<CardId> hearts = {H(3), H(9), H(Q)};
    // With spades unbroken, diamonds are the one suit a random discard can draw from, which is why
    // those cases expect D4 alone. In the Lv5 discard under a nil, seat 1 bids 4, enough for Lv5
    // to trump in this mode, so D4 also shows that the nil rule comes before the trump rule.
    const std::vector<CardId> voidHearts = {D(4), D(9), S(5)};
    ExpectChoices({
        // Beat-or-duck compares the hearts on the table only.
        Case("beats a lower heart", L::Lv2, L::Lv5, {.hand = hearts, .played = {H(10)}}, {H(Q)}),
        Case("ducks a higher heart", L::Lv2, L::Lv5, {.hand = hearts, .played = {H(K)}}, {H(3)}),
        Case("third: beats the higher of two hearts", L::Lv2, L::Lv5,
             {.hand = hearts, .played = {H(10), H(5)}}, {H(Q)}),
        Case("third: ducks the higher of two hearts", L::Lv2, L::Lv5,
             {.hand = hearts, .played = {H(5), H(K)}}, {H(3)}),
        Case("third: a trump on the table is not compared", L::Lv2, L::Lv5,
             {.hand = hearts, .played = {H(10), S(2)}}, {H(Q)}),
        Case("third: a diamond ace on the table is not compared", L::Lv2, L::Lv5,
             {.hand = hearts, .played = {H(10), D(A)}}, {H(Q)}),
        Case("Lv1 plays its highest heart even under a higher one", L::Lv1, L::Lv1,
             {.hand = hearts, .played = {H(K)}}, {H(Q)}),
        Case("Lv1 plays its highest heart as third", L::Lv1, L::Lv1,
             {.hand = hearts, .played = {H(K), H(A)}}, {H(Q)}),
        // Seat 0 bid nil: only Lv5 ducks for it here.
        Case("Lv5 follows low under an intact nil", L::Lv5, L::Lv5,
             {.hand = hearts, .played = {H(10)}, .bids = {0, 3, 3, 3}}, {H(3)}),
        Case("below Lv5 the nil does not matter here", L::Lv2, L::Lv4,
             {.hand = hearts, .played = {H(10)}, .bids = {0, 3, 3, 3}}, {H(Q)}),
        Case("Lv5 discards low under an intact nil", L::Lv5, L::Lv5,
             {.hand = voidHearts, .played = {H(10)}, .bids = {0, 4, 3, 3}}, {D(4)}),
        Case("Lv5 in partnership ignores its partner's nil", L::Lv5, L::Lv5,
             {.mode = GameMode::ClassicTeam,
              .hand = hearts,
              .played = {H(10)},
              .bids = {3, 3, 3, 0}},
             {H(Q)}),
        Case("Lv5 in partnership ducks for an opponent's nil", L::Lv5, L::Lv5,
             {.mode = GameMode::ClassicTeam,
              .hand = hearts,
              .played = {H(10)},
              .bids = {0, 3, 3, 3}},
             {H(3)}),
        // Void in hearts.
        Case("Lv4 and Lv5 discard low rather than trump", L::Lv4, L::Lv5,
             {.hand = voidHearts, .played = {H(10)}, .breakOn = true}, {D(4)}),
        Case("Lv4 and Lv5 with only spades trump low", L::Lv4, L::Lv5,
             {.hand = {S(5), S(J)}, .played = {H(10)}}, {S(5)}),
        Case("Lv3 trumps low", L::Lv3, L::Lv3, {.hand = voidHearts, .played = {H(10)}}, {S(5)}),
        Case("Lv3 without spades discards low", L::Lv3, L::Lv3,
             {.hand = {D(4), D(9), C(2)}, .played = {H(10), H(5)}}, {D(4), C(2)}),
        Case("Lv1 and Lv2 lift the hold on spades and discard low", L::Lv1, L::Lv2,
             {.hand = voidHearts, .played = {H(10)}, .breakOn = true, .notSpade = true},
             {D(4), S(5)}),
        Case("Lv1 and Lv2 discard no spade while unbroken", L::Lv1, L::Lv2,
             {.hand = voidHearts, .played = {H(10)}}, {D(4)}),
    });
}

// Lv5, void, holding spades: trumps low once its own bid is high enough.
TEST(AIPlay, Lv5TrumpsWhenItsBidIsHighEnough) {
    for (int m = 0; m < kGameModeCount; ++m) {
        const auto mode = static_cast<GameMode>(m);
        // The bid needed is 4 in solo scoring and 5 in partnerships, or 2 and 3 in the no-face
        // modes.
        const int needed =
            IsNoFace(mode) ? (IsSoloScored(mode) ? 2 : 3) : (IsSoloScored(mode) ? 4 : 5);
        // Tries one below the threshold, the threshold itself and a bid above it. The smallest
        // value is 2 - 1 = 1, so the seat is never on a nil here.
        for (const int bid : {needed - 1, needed, needed + 2}) {
            for (const auto& played :
                 {std::vector<CardId>{H(8)}, std::vector<CardId>{H(8), H(2)}}) {
                SCOPED_TRACE(std::string(ModeName(mode)) + " bid " + std::to_string(bid) +
                             (played.size() == 1 ? ", second" : ", third"));
                // The partner bid 1: the side's bid is far from made.
                Spot s{.mode = mode,
                       .hand = {D(4), D(9), S(5), S(9)},
                       .played = played,
                       .bids = {3, bid, 3, 1}};
                // The seat's own bid is what counts, not the side's. In ClassicTeam a bid of 4
                // with the partner's 1 adds up to 5, yet the seat still discards D4; it trumps
                // with S5 from a bid of 5 of its own. Spades are unbroken throughout, which does
                // not stop the trump.
                EXPECT_EQ(Choices(s, L::Lv5), Cards{bid >= needed ? S(5) : D(4)});
                // A high bid changes nothing without a spade to trump with: the discard is the
                // lowest card of either suit, for all three bids.
                s.hand = {D(4), D(9), C(2)};
                EXPECT_EQ(Choices(s, L::Lv5), (Cards{C(2), D(4)}));
            }
        }
    }
}

// Playing last differs from second or third in several ways. All strengths duck under an intact
// nil, not just Lv5; Lv5 trumps without needing a high bid; and Lv1 throws high cards when void
// and leaves the hold on spades as it is, where Lv2 to Lv4 lift it.
TEST(AIPlay, Last) {
    const std::vector<CardId> hearts = {H(3), H(9), H(Q)};
    const std::vector<CardId> voidHearts = {D(4), D(9), S(5)};
    const std::vector<CardId> low = {H(10), H(2), H(4)};  // led by seat 2
    ExpectChoices({
        Case("beats the hearts on the table", L::Lv2, L::Lv5, {.hand = hearts, .played = low},
             {H(Q)}),
        Case("ducks a higher heart", L::Lv2, L::Lv5, {.hand = hearts, .played = {H(K), H(2), H(4)}},
             {H(3)}),
        Case("a trump on the table is not compared", L::Lv2, L::Lv5,
             {.hand = hearts, .played = {H(10), S(3), H(2)}}, {H(Q)}),
        Case("Lv1 plays its highest heart", L::Lv1, L::Lv1,
             {.hand = hearts, .played = {H(K), H(2), H(4)}}, {H(Q)}),
        // Seat 0 bid nil.
        Case("every strength follows low under an intact nil", L::Lv1, L::Lv5,
             {.hand = hearts, .played = low, .bids = {0, 3, 3, 3}}, {H(3)}),
        Case("every strength discards low under an intact nil", L::Lv1, L::Lv5,
             {.hand = voidHearts, .played = low, .bids = {0, 3, 3, 3}}, {D(4)}),
        // Void in hearts.
        Case("Lv5 trumps low whatever its bid", L::Lv5, L::Lv5,
             {.hand = {D(4), D(9), S(5), S(J)}, .played = low, .bids = {3, 1, 3, 3}}, {S(5)}),
        Case("Lv5 without spades discards low", L::Lv5, L::Lv5,
             {.hand = {D(4), D(9), C(2)}, .played = low}, {D(4), C(2)}),
        Case("Lv2 to Lv4 lift the hold on spades and discard low", L::Lv2, L::Lv4,
             {.hand = voidHearts, .played = low, .breakOn = true, .notSpade = true}, {D(4), S(5)}),
        Case("Lv2 to Lv4 discard no spade while unbroken", L::Lv2, L::Lv4,
             {.hand = voidHearts, .played = low}, {D(4)}),
        Case("Lv1 discards high", L::Lv1, L::Lv1,
             {.hand = {D(4), D(9), C(2), C(8), S(5), S(J)}, .played = low, .breakOn = true},
             {D(9), C(8), S(J)}),
        Case("Lv1 discards high, no spade while unbroken", L::Lv1, L::Lv1,
             {.hand = {D(4), D(9), C(2), C(8), S(5), S(J)}, .played = low}, {D(9), C(8)}),
        Case("Lv1 discards high and keeps the hold on spades", L::Lv1, L::Lv1,
             {.hand = {D(4), D(9), C(2), C(8), S(5), S(J)},
              .played = low,
              .breakOn = true,
              .notSpade = true},
             {D(9), C(8)}),
    });
}

// The hold on spades set by a lead lasts over later tricks and rounds until a rule lifts it.
TEST(AIPlay, HoldOnSpadesLastsUntilARuleLiftsIt) {
    // One world serves the whole test, because the hold lives in the seat's play state and a new
    // world would start without it.
    MatchWorld w;
    const std::vector<CardId> hand = {D(4), D(9), C(2), C(8), S(5), S(J)};
    const std::vector<CardId> low = {H(10), H(2), H(4)};
    AIPlay& play = w.computers[1]._play;
    // A new trick for the same seat: its card-play state carries over.
    const auto nextTrick = [&](const Spot& s) {
        // Build writes the spot's own value, false here, over the hold, so it is saved first and
        // put back afterwards.
        const bool kept = play._notSpade;
        Build(w, s, L::Lv1);
        play._notSpade = kept;
    };
    // Unlike Choices, this leaves the hold alone between draws, so a draw that changed it would
    // affect the ones that follow.
    const auto choices = [&] {
        Cards seen;
        for (int i = 0; i < 60; ++i)
            seen.insert(Decide(w, 1));
        return seen;
    };

    Build(w, {.hand = kMixed}, L::Lv1);
    Decide(w, 1);  // leads: holds spades back
    ASSERT_TRUE(play._notSpade);

    // Last and void with spades broken: still no spade.
    nextTrick({.hand = hand, .played = low, .breakOn = true});
    // Spades are broken, so the hold is all that keeps SJ out of the set. The last check uses the
    // same hand and table with the hold lifted, and there SJ appears.
    EXPECT_EQ(choices(), (Cards{D(9), C(8)}));
    EXPECT_TRUE(play._notSpade);

    // Second to play and void at Lv1 lifts it; from then on spades are offered again.
    nextTrick({.hand = hand, .played = {H(10)}, .breakOn = true});
    Decide(w, 1);
    EXPECT_FALSE(play._notSpade);
    nextTrick({.hand = hand, .played = low, .breakOn = true});
    EXPECT_EQ(choices(), (Cards{D(9), C(8), S(J)}));
}

// The hold is set directly on seat 2 once the first deal has finished, and a second round is then
// started without playing the first to its end.
TEST(AIPlay, HoldOnSpadesSurvivesANewRound) {
    MatchWorld w(3);
    w.Open(GameMode::ClassicSolo);
    w.Advance(GameController::kShuffleTime + 32 * GameController::kFlightGap);
    w.computers[2]._play._notSpade = true;
    w.game.NewRound(0);
    w.Advance(GameController::kShuffleTime + 32 * GameController::kFlightGap);
    // Makes sure the second deal really took place; without it the check below could pass merely
    // because no new round had begun.
    ASSERT_EQ(w.table.handsDealt, 2);
    EXPECT_TRUE(w.computers[2]._play._notSpade);
}

// The random picks on their own: the candidate suits (Heart 0, Club 2, Spade 3) and the
// cards that come out.
TEST(AIPlay, RandomPicksOfferSpadesOnlyByTheRules) {
    // The suit lists are compared exactly, in order and with repeats. A suit listed twice is on
    // the list twice for the draw, but still adds one card to the expected set.
    struct Case {
        const char* what;
        std::vector<CardId> hand;
        std::vector<CardId> played;
        bool breakOn, notSpade;
        std::vector<std::int32_t> minSuits, maxSuits;
        bool notSpadeAfter;
    };
    // Holds no diamond, so a led D5 makes the seat void. Both hands must be grouped by suit and
    // rise in rank, because the expected cards below are found by position.
    const std::vector<CardId> mixed = {H(3), H(9), C(5), C(J), S(2), S(9)};
    const std::vector<CardId> spades = {S(2), S(9)};
    const Case cases[] = {
        {"lead, unbroken", mixed, {}, false, false, {0, 2}, {0, 2}, false},
        {"lead, broken", mixed, {}, true, false, {0, 2, 3}, {0, 2, 3}, false},
        {"lead, broken, held back", mixed, {}, true, true, {0, 2}, {0, 2}, true},
        {"void, broken", mixed, {D(5)}, true, false, {0, 2, 3}, {0, 2, 3}, false},
        {"void, unbroken", mixed, {D(5)}, false, false, {0, 2}, {0, 2}, false},
        {"void, broken, held back", mixed, {D(5)}, true, true, {0, 2}, {0, 2}, true},
        // Nothing but spades: spades come in twice where two rules offer them; the hold lifts.
        {"spades only, lead", spades, {}, false, true, {3, 3}, {3, 3}, false},
        {"spades only, void, unbroken", spades, {D(5)}, false, true, {3, 3}, {3}, false},
        {"spades only, void, broken", spades, {D(5)}, true, true, {3, 3}, {3, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool lowest : {true, false}) {
            MatchWorld w(23);
            Build(w, {.hand = c.hand, .played = c.played, .breakOn = c.breakOn}, L::Lv3);
            AIPlay& play = w.computers[1]._play;
            // The picks are called here without a decision around them, so the test fills in the
            // suit to follow itself.
            play._currentCard = w.game.Player(1).CheckCard();
            Cards seen, expected;
            for (const std::int32_t suit : lowest ? c.minSuits : c.maxSuits) {
                const auto s = static_cast<CurrentCard>(suit);
                // Takes the first card of the suit from the front as its lowest and the first from
                // the back as its highest. For clubs in the mixed hand that gives C5 and CJ.
                const auto it = std::find_if(c.hand.begin(), c.hand.end(),
                                             [&](CardId x) { return SuitOf(x) == s; });
                const auto last = std::find_if(c.hand.rbegin(), c.hand.rend(),
                                               [&](CardId x) { return SuitOf(x) == s; });
                expected.insert(lowest ? *it : *last);
            }
            for (int i = 0; i < 60; ++i) {
                // Set again before each pick, because a hand of nothing but spades clears it and
                // the next draw would otherwise start without the hold.
                play._notSpade = c.notSpade;
                seen.insert(lowest ? play.PlayMinRandom(w.View(1)) : play.PlayMaxRandom(w.View(1)));
                // Checked on all 60 draws, which also shows that the list is built anew each time
                // and does not grow from pick to pick.
                EXPECT_EQ(play.cardList, lowest ? c.minSuits : c.maxSuits)
                    << (lowest ? "PlayMinRandom" : "PlayMaxRandom");
                EXPECT_EQ(play._notSpade, c.notSpadeAfter);
            }
            EXPECT_EQ(seen, expected) << (lowest ? "PlayMinRandom" : "PlayMaxRandom");
        }
    }
}

TEST(AIPlay, PlayOfSuitTakesTheEndsOfASuitOrFallsBackToARandomPick) {
    MatchWorld w;
    Build(w, {.hand = {H(3), H(9), C(5), C(J), S(2)}}, L::Lv3);
    AIPlay& play = w.computers[1]._play;
    // Stands for leading, with no suit to follow, so the fallback picks below work under the lead
    // rules.
    play._currentCard = CurrentCard::Any;
    EXPECT_EQ(play.PlayMinOfSuit(w.View(1), CurrentCard::Heart), H(3));
    EXPECT_EQ(play.PlayMaxOfSuit(w.View(1), CurrentCard::Heart), H(9));
    EXPECT_EQ(play.PlayMinOfSuit(w.View(1), CurrentCard::Club), C(5));
    // Spades are unbroken, yet S2 is returned: a suit asked for by name is not filtered by the
    // spade rules. With a single card in the suit, its highest and lowest are the same.
    EXPECT_EQ(play.PlayMaxOfSuit(w.View(1), CurrentCard::Spade), S(2));
    Cards mins, maxes;
    for (int i = 0; i < 60; ++i) {
        // No card belongs to this suit, so the search finds nothing and the call ends in the
        // random pick over the suits on offer.
        mins.insert(play.PlayMinOfSuit(w.View(1), CurrentCard::Any));
        maxes.insert(play.PlayMaxOfSuit(w.View(1), CurrentCard::Any));
    }
    EXPECT_EQ(mins, (Cards{H(3), C(5)}));  // leading, unbroken: no spade
    EXPECT_EQ(maxes, (Cards{H(9), C(J)}));

    Build(w, {.hand = {}}, L::Lv3);
    // An empty hand yields 0, which is no card, since card ids start at 1.
    EXPECT_EQ(play.PlayMinRandom(w.View(1)), 0);
    EXPECT_EQ(play.PlayMaxRandom(w.View(1)), 0);
}

// The four bids differ, so a misplaced one would show. The order is by seat number and does not
// start from the seat's left: seat 1 sees 4, 7, 2 from seats 0, 2 and 3, not 7, 2, 4.
TEST(AIPlay, BidListHoldsTheOtherThreeBidsInSeatOrder) {
    MatchWorld w;
    Build(w, {.bids = {4, 0, 7, 2}}, L::Lv3);
    EXPECT_EQ(w.computers[0]._play.bidList, (std::vector<std::int32_t>{0, 7, 2}));
    EXPECT_EQ(w.computers[1]._play.bidList, (std::vector<std::int32_t>{4, 7, 2}));
    EXPECT_EQ(w.computers[3]._play.bidList, (std::vector<std::int32_t>{4, 0, 7}));
}

// Random hands and tricks in every mode and strength: the chosen card is always one the trick
// rules accept. The driver plays it without checking.
TEST(AIPlay, EveryChoiceIsALegalCardOfTheHand) {
    // One generator with a fixed seed creates all the situations, while each world gets its own
    // seed from the loop counter, so the situation named in a failure comes up again on the next
    // run.
    Random chance(2024);
    int followed = 0, led = 0, voids = 0;
    for (int n = 0; n < 3000; ++n) {
        const auto mode = static_cast<GameMode>(chance.Int(0, kGameModeCount));
        const auto level = static_cast<L>(chance.Int(0, 5));
        std::vector<CardId> deck;
        // A no-face deck leaves out rank positions 10 to 12 in each suit. That makes 40 cards, 10
        // for each seat, which is where the smaller limits on hand size and tricks come from.
        for (CardId id = 1; id <= 52; ++id)
            if (!IsNoFace(mode) || RankPosition(id) < 10 || RankPosition(id) == 13)
                deck.push_back(id);
        // The upper bound of a draw is not included, so hands run from 1 to 13 cards, or to 10
        // without faces.
        const int handSize = chance.Int(1, IsNoFace(mode) ? 11 : 14);
        // Removes each card it draws, so none can be both in the hand and on the table. At most 13
        // + 3 cards are taken, so the deck cannot run out.
        const auto drawCard = [&] {
            const int pick = chance.Int(0, static_cast<int>(deck.size()));
            const CardId c = deck[static_cast<std::size_t>(pick)];
            deck.erase(deck.begin() + pick);
            return c;
        };
        Spot s{.mode = mode, .seat = chance.Int(1, 4)};
        for (int i = 0; i < handSize; ++i)
            s.hand.push_back(drawCard());
        // Sorting by id puts spades last. The check on unbroken leads relies on this: if the first
        // card is a spade, the whole hand is spades.
        std::sort(s.hand.begin(), s.hand.end());
        const int onTable = chance.Int(0, 4);
        for (int i = 0; i < onTable; ++i)
            s.played.push_back(drawCard());
        // A spade already on the table means spades are broken; otherwise it is an even chance.
        // Without this the spot could contradict its own table.
        const bool spadeOnTable = std::any_of(s.played.begin(), s.played.end(), IsSpade);
        s.breakOn = spadeOnTable || chance.Int(0, 2) == 1;
        const int cardsLeft = handSize;
        // The number of finished tricks: 5 cards left of 13 means 8. Each seat's count is drawn
        // from 0 to 8 on its own, so the four need not add up to 8. Bids run from 0 to 8, which
        // brings nils in as well.
        const int tricksTaken = (IsNoFace(mode) ? 10 : 13) - cardsLeft;
        for (int i = 0; i < 4; ++i) {
            s.bids[static_cast<std::size_t>(i)] = chance.Int(0, 9);
            s.tricks[static_cast<std::size_t>(i)] = chance.Int(0, tricksTaken + 1);
        }
        s.notSpade = chance.Int(0, 2) == 1;

        MatchWorld w(static_cast<std::uint64_t>(n));
        Build(w, s, level);
        PlayerController& me = w.game.Player(s.seat);
        const CardId card = Decide(w, s.seat);

        SCOPED_TRACE("situation " + std::to_string(n) + " in " + std::string(ModeName(mode)) +
                     " at " + LevelName(level));
        // Stops the test at once if the card is not in the hand, as the suit checks and the play
        // attempt below would mean nothing for such a card.
        ASSERT_NE(std::find(s.hand.begin(), s.hand.end(), card), s.hand.end()) << card;
        const bool leading = s.played.empty();
        // No card has the suit used for a lead, so holdsLed is false when the table is empty and
        // the branch for leading is reached.
        const auto ledSuit = leading ? CurrentCard::Any : SuitOf(s.played.front());
        const bool holdsLed = std::any_of(s.hand.begin(), s.hand.end(),
                                          [&](CardId c) { return SuitOf(c) == ledSuit; });
        if (holdsLed) {
            EXPECT_EQ(SuitOf(card), ledSuit) << card;
            ++followed;
        } else if (leading) {
            // A spade lead is ruled out only while spades are unbroken and the hand holds
            // something else; a hand of nothing but spades has to lead one.
            if (!s.breakOn && s.hand.front() < kFirstSpade) {
                EXPECT_FALSE(IsSpade(card)) << card;
            }
            ++led;
        } else {
            // A void seat may play any card it holds, so there is nothing more to check about the
            // suit.
            ++voids;
        }
        // And the seat's play attempt takes it.
        w.game.Player(s.seat).PlayCardWithID(card);
        // The hand shrinks by one only if the attempt is accepted. The comparison uses the spot's
        // own copy of the hand, which playing does not touch.
        EXPECT_EQ(me.playerDeck.size(), s.hand.size() - 1) << card;
    }
    // Guards against a run that hardly tests one of the branches: following, leading and being
    // void must each come up in more than a tenth of the 3000 situations.
    EXPECT_GT(followed, 300);
    EXPECT_GT(led, 300);
    EXPECT_GT(voids, 300);
}

}  // namespace
}  // namespace spades

// The playout policy: legal cards only, whole rounds that end with every trick given out,
// and the few choices every later search result rests on.
#include <gtest/gtest.h>

#include "ai/Hands.h"
#include "ai/coach/CoachView.h"
#include "ai/coach/DealSampler.h"
#include "ai/coach/Playout.h"
#include "ai/coach/RoundValue.h"
#include "match/Scoring.h"
#include "match/TrickRules.h"
#include "platform/Random.h"

namespace spades {
namespace {

using namespace test;

// A full random deal ready for its first lead. The hand size comes from the mode's deck, split
// evenly over four seats. A failed deal is reported with EXPECT_TRUE because gtest's ASSERT macros
// cannot be used in a function that returns a value.
RoundState Dealt(GameMode mode, Random& random, std::array<int, 4> bids) {
    DealConstraints c;
    c.cards = DeckCards(mode);
    c.room.fill(static_cast<int>(c.cards.size()) / 4);
    RoundState st;
    EXPECT_TRUE(SampleDeal(c, random, st.hands));
    st.deck = c.cards;
    st.bids = bids;
    st.leader = random.Int(0, 4);
    st.partnership = IsPartnership(mode);
    return st;
}

TEST(Playout, EveryPolicyCardIsLegalAndEveryTrickIsGivenOut) {
    Random random(17);
    for (int m = 0; m < 12; ++m) {
        const auto mode = static_cast<GameMode>(m);
        for (int n = 0; n < 300; ++n) {
            std::array<int, 4> bids{};
            for (int& b : bids)
                b = random.Int(0, 6);
            RoundState st = Dealt(mode, random, bids);
            // Taken before the first card is played: a round has one trick per card in a starting
            // hand, so the four trick counts must add up to this.
            const int perHand = static_cast<int>(st.hands[0].size());
            while (!st.Over()) {
                const CardId c = PolicyCard(st);
                // Checked against the same state the policy saw, before Play changes it. A failure
                // ends the test here, so an illegal card is never played on.
                ASSERT_TRUE(TrickRules::IsLegal(st.hands[static_cast<std::size_t>(st.Turn())],
                                                st.Led(), st.broken, c))
                    << ModeName(mode) << " card " << c;
                st.Play(c);
            }
            EXPECT_EQ(st.tricks[0] + st.tricks[1] + st.tricks[2] + st.tricks[3], perHand);
            // The trick count alone would not show which cards went down; this compares the played
            // cards with the whole deck.
            EXPECT_EQ(st.played, st.deck);
        }
    }
}

// One trick in progress: the hands, the leader and the cards already down (each also listed
// in its seat's hand), the bids and the tricks taken so far.
RoundState Trick(const std::vector<std::vector<CardId>>& hands, int leader,
                 std::vector<CardId> down, std::array<int, 4> bids, std::array<int, 4> tricks = {},
                 bool partnership = false) {
    // The deck is the full one even though the hands list only the few cards a case needs. The
    // hands, bids, tricks and leader are all set before any card is played.
    RoundState st;
    st.deck = CardMask::AllCards();
    for (std::size_t i = 0; i < 4; ++i)
        st.hands[i] = CardMask(hands[i]);
    st.bids = bids;
    st.tricks = tricks;
    st.leader = leader;
    st.partnership = partnership;
    // Cards go down in turn order from the leader, so with leader 0 the second entry must be a
    // card of seat 1. Afterwards the turn is with the seat whose choice the case tests.
    for (const CardId c : down)
        st.Play(c);
    return st;
}

// Marks which seat the search is deciding for. Cases not wrapped in this keep the default self,
// and the two cases about a partner's winning nil differ in this as well as in the tricks taken.
RoundState Deciding(int seat, RoundState st) {
    st.self = seat;
    return st;
}

TEST(Playout, PolicyChoices) {
    struct Case {
        const char* what;
        RoundState st;
        CardId expected;
    };
    // Three cards down leave seat 3 to play last; an empty list tests the leader's choice. Bids
    // against tricks set the need: a bid of 5 with no trick is short, a bid of 1 with one trick is
    // made. In partnership cases seats 1 and 3 play together. In the last case the other hands
    // hold three diamonds above the two, one heart above the four and no club above the ace, so
    // the two of diamonds is led.
    const std::vector<Case> cases = {
        {"a nil seat stays under the trick with its highest card that loses",
         Trick({{H(4)}, {H(10)}, {H(2), H(9), H(J)}, {H(3)}}, 0, {H(4), H(10)}, {3, 3, 0, 3}),
         H(9)},
        {"a seat short of its bid takes the trick last with its cheapest winner",
         Trick({{H(4)}, {H(10)}, {H(5)}, {H(2), H(J), H(A)}}, 0, {H(4), H(10), H(5)}, {3, 3, 3, 5}),
         H(J)},
        {"a seat that made its bid ducks",
         Trick({{H(4)}, {H(10)}, {H(5)}, {H(2), H(J), H(A)}}, 0, {H(4), H(10), H(5)}, {3, 3, 3, 1},
               {0, 0, 0, 1}),
         H(2)},
        {"a void seat short of its bid trumps low",
         Trick({{H(4)}, {H(10)}, {H(5)}, {S(3), S(K), D(2)}}, 0, {H(4), H(10), H(5)}, {3, 3, 3, 4}),
         S(3)},
        {"a void seat short of its bid and out of spades throws its lowest card",
         Trick({{H(4)}, {H(10)}, {H(5)}, {D(9), C(2)}}, 0, {H(4), H(10), H(5)}, {3, 3, 3, 4}),
         C(2)},
        {"a void seat that needs nothing more throws its most dangerous loser",
         Trick({{H(4)}, {H(10)}, {H(5)}, {S(3), D(9), C(2)}}, 0, {H(4), H(10), H(5)}, {3, 3, 3, 1},
               {0, 0, 0, 1}),
         D(9)},
        {"no one takes a trick an opponent's nil is winning",
         Trick({{H(4)}, {H(10)}, {H(5)}, {H(2), H(K)}}, 0, {H(4), H(10), H(5)}, {3, 0, 3, 5}),
         H(2)},
        {"the deciding seat takes the trick its partner's nil is winning",
         Deciding(3, Trick({{H(2)}, {H(K)}, {H(3)}, {H(4), H(A)}}, 0, {H(2), H(K), H(3)},
                           {3, 0, 3, 3}, {}, true)),
         H(A)},
        {"another partner of a nil keeps to its own bid, here made",
         Trick({{H(2)}, {H(K)}, {H(3)}, {H(4), H(A)}}, 0, {H(2), H(K), H(3)}, {3, 0, 3, 3},
               {1, 0, 0, 3}, true),
         H(4)},
        {"a partner already winning is not overtaken",
         Trick({{H(2)}, {H(K)}, {H(3)}, {H(4), H(A)}}, 0, {H(2), H(K), H(3)}, {3, 2, 3, 3}, {},
               true),
         H(4)},
        {"a seat short of its bid leads a master of a suit the others hold",
         Trick({{H(A), H(3), D(4)}, {H(5)}, {H(6)}, {D(9)}}, 0, {}, {3, 3, 3, 3}), H(A)},
        {"a nil seat leads its lowest card of the suit with the most cards above it",
         Trick({{H(4), D(2), C(A)}, {H(5)}, {D(9), D(K)}, {D(3)}}, 0, {}, {0, 3, 3, 3}), D(2)},
    };
    // EXPECT rather than ASSERT, so one wrong choice does not hide the results of the cases after
    // it.
    for (const Case& c : cases)
        EXPECT_EQ(PolicyCard(c.st), c.expected) << c.what;
}

TEST(RoundValue, PricesTheRoundForTheSide) {
    // The points and bags are the standing before the round, while bids and tricks are listed by
    // seat. The side is a seat number in solo modes and a pair's number in team modes, where pair
    // 0 is seats 0 and 2.
    struct Case {
        const char* what;
        GameMode mode;
        int side;
        std::array<std::int32_t, 4> point, bag;
        std::array<int, 4> bids, tricks;
        double expected;
    };
    constexpr auto kSolo = GameMode::ClassicSolo;
    constexpr auto kTeam = GameMode::ClassicTeam;
    // Thirteen tricks in all: seats 0 and 2 make their bids exactly, seat 1 takes one extra and
    // seat 3 falls one short, which costs it 30.
    constexpr std::array<int, 4> kBids{3, 4, 3, 3}, kTricks{3, 5, 3, 2};
    // Seat 1 makes 4 with a bag (+41); the others' mean is (30 + 30 - 30) / 3.
    constexpr double kMade = 41 - kBagPrice - 10;
    // In the two match-ending cases the round's points decide the sign of the bonus: 240 + 41 =
    // 281 puts seat 1 on top, while 200 + 41 = 241 leaves it behind seat 0's 249 + 30 = 279. The
    // tenth bag turns +41 into 41 - 100 = -59. With two pairs there is one opponent, so its value
    // is subtracted whole instead of averaged.
    const std::vector<Case> cases = {
        {"solo", kSolo, 1, {}, {}, kBids, kTricks, kMade},
        // Seat 0's overtrick costs it a bag's price too: (31 - price + 30 - 30) / 3.
        {"an opponent's bag", kSolo, 1, {}, {}, kBids, {4, 4, 3, 2}, 40 - (31 - kBagPrice) / 3},
        {"reaching the target on top",
         kSolo,
         1,
         {100, 240, 100, 100},
         {},
         kBids,
         kTricks,
         kMade + kMatchBonus},
        {"the match ends with another seat on top",
         kSolo,
         1,
         {249, 200, 100, 100},
         {},
         kBids,
         kTricks,
         kMade - kMatchBonus},
        // The tenth bag: -59 points and bags 9 -> 0.
        {"a bag penalty", kSolo, 1, {}, {0, 9, 0, 0}, kBids, kTricks, -59 + 9 * kBagPrice - 10},
        // Side 0 bid 7 and took 9 (+72, 2 bags); side 1 bid 4 and took 4 (+40).
        {"partnership", kTeam, 0, {}, {}, {3, 2, 4, 2}, {4, 3, 5, 1}, 72 - 2 * kBagPrice - 40},
        // Nil made (+100) beside 4 bid and 5 taken (+41); the others make 6 of 8 (+62).
        {"partnership nil",
         kTeam,
         0,
         {},
         {},
         {0, 3, 4, 3},
         {0, 3, 5, 5},
         141 - kBagPrice - (62 - 2 * kBagPrice)},
    };
    for (const Case& c : cases) {
        Standing st;
        st.mode = c.mode;
        st.side = c.side;
        st.point = c.point;
        st.bag = c.bag;
        // The mean over three opponents is not always exact in floating point, hence a tolerance
        // rather than equality.
        EXPECT_NEAR(RoundValue(st, c.bids, c.tricks), c.expected, 1e-9) << c.what;
    }
}

}  // namespace
}  // namespace spades

// Sampled deals keep every constraint the table has shown: hand sizes, voids, known spade
// counts, and only the cards still out; tight cases that a careless dealer gets stuck in;
// and, without constraints, every seat equally likely to get any card.
#include <gtest/gtest.h>

#include "ai/coach/DealSampler.h"
#include "platform/Random.h"

namespace spades {
namespace {

// One bit per suit, at the position of its CurrentCard value: the void check below tests 1u << x
// and casts the same x to CurrentCard, so both orders must agree. 15 allows all four suits.
constexpr std::uint8_t kH = 1, kD = 2, kC = 4, kS = 8;

struct Case {
    const char* name;
    DealConstraints c;
};

// Each array is indexed by seat. The rooms have to add up to the number of cards for a deal to
// exist, and a spade count of -1 leaves that seat's count open.
DealConstraints Make(CardMask cards, std::array<int, 4> room, std::array<std::uint8_t, 4> suits,
                     std::array<int, 4> spades = {-1, -1, -1, -1}) {
    DealConstraints c;
    c.cards = cards;
    c.room = room;
    c.suits = suits;
    c.spades = spades;
    return c;
}

const CardMask kHearts = CardMask::Suit(CurrentCard::Heart);
const CardMask kDiamonds = CardMask::Suit(CurrentCard::Diamond);
const CardMask kClubs = CardMask::Suit(CurrentCard::Club);
const CardMask kSpades = CardMask::Suit(CurrentCard::Spade);

std::vector<Case> Cases() {
    // The intersection drops any bit that is no card. In the case built on this mask seat 3 takes
    // its size minus 10, so the rooms add up whatever the mask holds.
    const CardMask some = CardMask::FromBits(0x000F'0F0F'0F0F'0F0EULL) & CardMask::AllCards();
    return {
        {"no constraints", Make(CardMask::AllCards() - kSpades, {0, 13, 13, 13}, {15, 15, 15, 15})},
        {"voids",
         Make(CardMask::AllCards() - kHearts, {0, 13, 13, 13}, {15, 15 & ~kD, 15 & ~kC, 15})},
        // Seat 1 may take only hearts and seat 2 only diamonds: seat 3 must get every club and
        // spade, which a dealer that fills seats at random runs into.
        {"forced", Make(kDiamonds | kClubs | kSpades | CardMask::Of(1), {0, 1, 13, 26},
                        {15, kH, kD, kC | kS | kD})},
        {"spade counts",
         Make(CardMask::AllCards() - kHearts, {0, 13, 13, 13}, {15, 15, 15, 15}, {-1, 4, 0, -1})},
        {"spade count with voids", Make(some, {0, 5, 5, static_cast<int>(some.size()) - 10},
                                        {15, kS | kH, kD | kC | kS, 15}, {-1, 2, -1, -1})},
        {"blind deals every seat", Make(CardMask::AllCards(), {13, 13, 13, 13}, {15, 15, 15, 15})},
    };
}

TEST(DealSampler, EveryDealKeepsEveryConstraint) {
    for (const Case& k : Cases()) {
        // Every case starts again from the same seed, so adding or reordering cases leaves the
        // draws of the others unchanged.
        Random random(11);
        for (int n = 0; n < 3000; ++n) {
            std::array<CardMask, 4> hands{};
            ASSERT_TRUE(SampleDeal(k.c, random, hands)) << k.name;
            CardMask all;
            for (int s = 0; s < 4; ++s) {
                const auto i = static_cast<std::size_t>(s);
                // Tested before the hand joins the union, since afterwards each of its cards would
                // count as an overlap.
                EXPECT_TRUE((all & hands[i]).empty()) << k.name << ": card dealt twice";
                all = all | hands[i];
                ASSERT_EQ(static_cast<int>(hands[i].size()), k.c.room[i]) << k.name;
                for (unsigned x = 0; x < 4; ++x) {
                    if (k.c.suits[i] & (1u << x)) continue;
                    ASSERT_FALSE(hands[i].HasSuit(static_cast<CurrentCard>(x)))
                        << k.name << ": seat " << s << " void in " << x;
                }
                if (k.c.spades[i] >= 0) {
                    ASSERT_EQ(hands[i].CountIn(CurrentCard::Spade), k.c.spades[i]) << k.name;
                }
            }
            // With no overlap found above, equality here means that each card was dealt exactly
            // once, none left over and none invented.
            ASSERT_EQ(all, k.c.cards) << k.name;
        }
    }
}

TEST(DealSampler, RefusesWhatNoDealCanMeet) {
    // Apart from the first case the rooms do add up, so comparing sums is not enough to refuse
    // them. In the third, 12 + 7 + 7 places match 26 clubs and hearts, but only seat 1 may take
    // clubs and it has 12 places for 13.
    const std::vector<Case> impossible = {
        {"counts do not add up", Make(kHearts, {0, 5, 5, 5}, {15, 15, 15, 15})},
        {"nobody may take clubs", Make(kClubs, {0, 5, 4, 4}, {15, kH, kD, kS})},
        {"too many clubs for the one seat",
         Make(kClubs | kHearts, {0, 12, 7, 7}, {15, kC, kH, kH})},
        {"more spades than the seat holds",
         Make(kSpades, {0, 3, 5, 5}, {15, 15, 15, 15}, {-1, 4, -1, -1})},
        {"spades known but void in spades",
         Make(kSpades | kHearts, {0, 13, 6, 7}, {15, kH, 15, 15}, {-1, 2, -1, -1})},
    };
    Random random(3);
    for (const Case& k : impossible) {
        std::array<CardMask, 4> hands{};
        EXPECT_FALSE(SampleDeal(k.c, random, hands)) << k.name;
    }
}

TEST(DealSampler, WithoutConstraintsEverySeatIsEquallyLikelyForEveryCard) {
    // Seats of 4, 8 and 12 cards: each card lands with them a ninth, two ninths, a third.
    const DealConstraints c = Make(CardMask::Between(0, 25), {0, 4, 8, 12}, {15, 15, 15, 15});
    Random random(7);
    // Card ids 1 to 24 index the rows directly, which is why there are 25 of them.
    std::array<std::array<int, 4>, 25> counts{};
    const int n = 30000;
    for (int k = 0; k < n; ++k) {
        std::array<CardMask, 4> hands{};
        ASSERT_TRUE(SampleDeal(c, random, hands));
        for (std::size_t s = 1; s < 4; ++s)
            for (const CardId card : hands[s])
                ++counts[static_cast<std::size_t>(card)][s];
    }
    for (CardId card = 1; card <= 24; ++card)
        for (std::size_t s = 1; s < 4; ++s) {
            // Over 30000 deals seats 1, 2 and 3 expect 5000, 10000 and 15000 hits per card. The
            // narrowest band, 250 around 5000, is almost four standard deviations (about 65 each),
            // and the fixed seed makes the result repeatable.
            const double expected = n * c.room[s] / 24.0;
            EXPECT_NEAR(counts[static_cast<std::size_t>(card)][s], expected, 0.05 * expected)
                << "card " << card << " seat " << s;
        }
}

}  // namespace
}  // namespace spades

/*
 * Checks a set of card ids from 1 to 52: adding and removing, questions about one suit, ranges,
 * ordered iteration and the set operators. Each test builds small hands whose answers can be
 * worked out on paper, and the tests share no state. Id 0 is the answer when there is no such
 * card.
 */
#include <gtest/gtest.h>

#include <vector>

#include "match/CardMask.h"

namespace spades {
namespace {

TEST(CardMask, HoldsAddsRemovesAndCountsCards) {
    CardMask m{1, 13, 14, 40, 52};
    EXPECT_EQ(m.size(), 5u);
    EXPECT_TRUE(m.Has(13));
    EXPECT_FALSE(m.Has(12));
    m.Remove(13);
    m.Remove(13);  // twice is once
    m.Add(27);
    EXPECT_EQ(m.ToVector(), (std::vector<CardId>{1, 14, 27, 40, 52}));
    EXPECT_EQ(CardMask(std::vector<CardId>{52, 1, 52}), (CardMask{1, 52}));  // order, repeats
    EXPECT_TRUE(CardMask{}.empty());
    EXPECT_EQ(CardMask::AllCards().size(), 52u);
    EXPECT_FALSE(CardMask::AllCards().Has(0));
    EXPECT_FALSE(CardMask::AllCards().Has(53));
}

TEST(CardMask, SuitQuestionsOfAHand) {
    struct Case {
        CurrentCard suit;
        int count;
        CardId lowest, highest;
    };
    // Two hearts, no diamond, the 2 and ace of clubs, three spades.
    const CardMask hand{5, 13, 27, 39, 40, 45, 52};
    // The diamond row pins the empty suit: a count of 0, no suit held, and 0, which is no card's
    // id, as both lowest and highest.
    const Case cases[] = {
        {CurrentCard::Heart, 2, 5, 13},
        {CurrentCard::Diamond, 0, 0, 0},
        {CurrentCard::Club, 2, 27, 39},
        {CurrentCard::Spade, 3, 40, 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SuitName(c.suit));
        EXPECT_EQ(hand.CountIn(c.suit), c.count);
        EXPECT_EQ(hand.HasSuit(c.suit), c.count > 0);
        EXPECT_EQ(hand.LowestIn(c.suit), c.lowest);
        EXPECT_EQ(hand.HighestIn(c.suit), c.highest);
        EXPECT_EQ(CardMask::Suit(c.suit).size(), 13u);
    }
    EXPECT_TRUE(hand.HasNonSpade());
    EXPECT_FALSE((CardMask{40, 41}).HasNonSpade());
    EXPECT_FALSE((CardMask{1, 39}).HasSpade());
}

TEST(CardMask, RangesIterationAndPositions) {
    // Both bounds are left out: Between(13, 27) holds 14 to 26, the thirteen diamonds, and
    // Between(5, 6) is empty because no id lies strictly between.
    EXPECT_EQ(CardMask::Between(13, 27), CardMask::Suit(CurrentCard::Diamond));
    EXPECT_EQ(CardMask::Between(39, 53), CardMask::Suit(CurrentCard::Spade));
    EXPECT_TRUE(CardMask::Between(5, 6).empty());
    EXPECT_EQ(CardMask::NonSpades().size(), 39u);
    const CardMask m{3, 17, 40, 51};
    std::vector<CardId> seen;
    for (const CardId c : m)
        seen.push_back(c);
    EXPECT_EQ(seen, (std::vector<CardId>{3, 17, 40, 51}));
    // Nth counts from 0 in rising id order, so position 2 of 3, 17, 40, 51 is 40; position 4 is
    // past the end and gives 0.
    EXPECT_EQ(m.Nth(0), 3);
    EXPECT_EQ(m.Nth(2), 40);
    EXPECT_EQ(m.Nth(3), 51);
    EXPECT_EQ(m.Nth(4), 0);
    EXPECT_EQ(m.Lowest(), 3);
    EXPECT_EQ(m.Highest(), 51);
    EXPECT_EQ(CardMask{}.Lowest(), 0);
    EXPECT_EQ(CardMask{}.Highest(), 0);
    EXPECT_EQ((m - CardMask{17, 51}), (CardMask{3, 40}));
    EXPECT_EQ((m & CardMask::Suit(CurrentCard::Spade)), (CardMask{40, 51}));
    EXPECT_EQ((CardMask{1} | CardMask{2}), (CardMask{1, 2}));
}

}  // namespace
}  // namespace spades

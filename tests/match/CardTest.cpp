/*
 * Checks how a card id gives its suit and rank, and how a table card moves when stepped. Ids run
 * suit by suit, thirteen each, so 49 less the 39 ids before the spades is rank position 10.
 */
#include <gtest/gtest.h>

#include "match/Card.h"
#include "match/Cards.h"

namespace spades {
namespace {

TEST(Cards, IdentifiersEncodeSuitAndRank) {
    EXPECT_EQ(SuitOf(1), CurrentCard::Heart);
    EXPECT_EQ(SuitOf(13), CurrentCard::Heart);
    EXPECT_EQ(SuitOf(14), CurrentCard::Diamond);
    EXPECT_EQ(SuitOf(39), CurrentCard::Club);
    EXPECT_EQ(SuitOf(40), CurrentCard::Spade);
    EXPECT_EQ(RankPosition(13), 13);  // ace of hearts
    EXPECT_EQ(RankPosition(49), 10);  // jack of spades
    EXPECT_EQ(SuitName(SuitOf(20)), "Diamond");
    EXPECT_EQ(SuitName(CurrentCard::Spade), "Spade");
    for (int s = 0; s < 4; ++s) {
        const auto suit = static_cast<CurrentCard>(s);
        // SuitLow and SuitHigh lie just outside their suit, so an id must fall strictly between
        // its own suit's bounds and no other's.
        for (CardId id = 1; id <= 52; ++id)
            EXPECT_EQ(id > SuitLow(suit) && id < SuitHigh(suit), SuitOf(id) == suit) << id;
    }
}

TEST(Card, PlayedCardsMoveByFourTenthsAndSweptCardsFadeAndHide) {
    Card c = Card::Of(5);
    c.current = {100, 0, 0};
    c.MoveToCenter({0, 0, 0});
    EXPECT_TRUE(c.faceUp);
    EXPECT_EQ(c.order, 999);
    c.Step();
    EXPECT_FLOAT_EQ(c.current.x, 60);
    Card moved = Card::Of(6);
    moved.MoveCard({0, 50, 0});
    moved.Step();
    moved.Step();
    // Each step covers 0.4 of the distance left: 50 leaves 30, then 18, so y is 32.
    EXPECT_FLOAT_EQ(moved.current.y, 50 * (1 - 0.6f * 0.6f));
    c.ClearStack({0, 10, 0});
    for (int i = 0; i < 40 && !c.hidden; ++i)
        c.Step();
    EXPECT_TRUE(c.hidden);
    EXPECT_LT(c.alpha, 0.1f);
}

}  // namespace
}  // namespace spades

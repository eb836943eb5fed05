#include <gtest/gtest.h>

#include <algorithm>

#include "support/TableWorld.h"
#include "table_ui/HandLayout.h"

namespace spades {
namespace {

using test::TableWorld;

// A hand of `n` card objects as the seat set-up makes them: the first n-7 (n-6 without face
// cards) marked for the upper row.
std::vector<Card> Hand(int n, int lowerRow = 7) {
    std::vector<Card> hand;
    for (int i = 0; i < n; ++i) {
        Card c = Card::Of(i + 1);
        c.order = i;
        c.isUpperLine = i < n - lowerRow;
        hand.push_back(c);
    }
    return hand;
}

// Between the two rows' heights over the seat.
constexpr float kRowSplit = (kUpperRowRise + kLowerRowRise) / 2;

TEST(HandLayout, RowsFanFromPlus20ToMinus20WithTheMiddleCardUpright) {
    struct Case {
        int cards, lowerRow, upper, lower;
    };
    for (const Case c : {Case{13, 7, 6, 7}, Case{10, 6, 4, 6}, Case{7, 7, 0, 7}, Case{6, 7, 6, 0},
                         Case{5, 7, 5, 0}, Case{2, 7, 2, 0}}) {
        SCOPED_TRACE(c.cards);
        auto hand = Hand(c.cards, c.lowerRow);
        // Six or fewer gather in the upper row whatever their marks.
        if (c.cards <= 6)
            for (Card& x : hand)
                x.isUpperLine = false;
        ArrangePlayerHand(hand, -470);
        std::vector<const Card*> upper, lower;
        for (const Card& x : hand) {
            EXPECT_TRUE(x.move);
            (x.position.y > -470 + kRowSplit ? upper : lower).push_back(&x);
        }
        EXPECT_EQ(static_cast<int>(upper.size()), c.upper);
        EXPECT_EQ(static_cast<int>(lower.size()), c.lower);
        for (const auto* row : {&upper, &lower}) {
            if (row->empty()) continue;
            const auto n = row->size();
            EXPECT_FLOAT_EQ(row->front()->rotation, 20);
            EXPECT_FLOAT_EQ(row->back()->rotation, -20);
            EXPECT_FLOAT_EQ(row->front()->position.x, -row->back()->position.x);
            EXPECT_FLOAT_EQ((*row)[1]->position.x - row->front()->position.x, kHandCardGap);
            if (n % 2 == 1) {
                EXPECT_FLOAT_EQ((*row)[n / 2]->rotation, 0);
                EXPECT_FLOAT_EQ((*row)[n / 2]->position.x, 0);
            }
            // Left to right each card lies nearer than the one before.
            for (std::size_t i = 1; i < n; ++i)
                EXPECT_LT((*row)[i]->position.z, (*row)[i - 1]->position.z);
        }
        for (const Card* x : lower)
            for (const Card* y : upper)
                EXPECT_LT(x->position.z, y->position.z);  // the lower row lies nearer
    }
}

TEST(HandLayout, TheArchRisesTowardsTheMiddle) {
    auto hand = Hand(7);
    ArrangePlayerHand(hand, 0);
    // k = 0, 1, 2, 3 from the outside in: 25k - 3.5k(k+1) table units above the row's base of
    // 100.
    const float expected[] = {100, 118, 129, 133, 129, 118, 100};
    for (std::size_t i = 0; i < hand.size(); ++i)
        EXPECT_FLOAT_EQ(hand[i].position.y, expected[i] * kHandScale) << i;
}

TEST(HandLayout, ASingleCardStandsUprightAtTheCentre) {
    auto hand = Hand(1);
    hand[0].rotation = 12;
    ArrangePlayerHand(hand, -470);
    EXPECT_FLOAT_EQ(hand[0].position.x, 0);
    EXPECT_FLOAT_EQ(hand[0].position.y, -470 + 230 * kHandScale);
    EXPECT_FLOAT_EQ(hand[0].rotation, 0);
}

TEST(HandLayout, HiddenCardsTakeNoPlace) {
    auto hand = Hand(4);
    hand[1].hidden = true;
    ArrangePlayerHand(hand, 0);
    EXPECT_FALSE(hand[1].move);
    EXPECT_FLOAT_EQ(hand[0].position.x, -kHandCardGap);
    EXPECT_FLOAT_EQ(hand[3].position.x, kHandCardGap);
}

// On the table: every card of a dealt hand is on screen and its centre is where a touch
// finds that card and no other.
TEST(HandLayout, DealtHandsAreOnScreenAndEachCardCentreTouchesThatCard) {
    for (const GameMode mode : {GameMode::ClassicSolo, GameMode::NoFaceTeam}) {
        SCOPED_TRACE(std::string(ModeName(mode)));
        TableWorld w;
        w.Open(mode);
        w.Deal();
        const auto& hand = w.game.Player(0).playerDeck;
        ASSERT_EQ(hand.size(), IsNoFace(mode) ? 10u : 13u);
        int upper = 0;
        for (const CardId id : hand) {
            Node& card = w.CardNode(id);
            EXPECT_TRUE(card.ActiveInHierarchy());
            EXPECT_EQ(card.tag, "Card");
            const Vec2 at = card.WorldPosition();
            EXPECT_LE(std::abs(at.x), kDesignWidth / 2);
            EXPECT_LE(std::abs(at.y) + kCardSize.y / 2, kDesignHeight / 2);
            upper += at.y > w.game.Player(0).position.y + kRowSplit;
            for (const float dx : {-10.0f, 0.0f, 10.0f})
                for (const float dy : {-10.0f, 0.0f, 10.0f})
                    EXPECT_EQ(w.scenes.WorldObjectAt({at.x + dx, at.y + dy}), &card) << id;
        }
        EXPECT_EQ(upper, IsNoFace(mode) ? 4 : 6);
    }
}

}  // namespace
}  // namespace spades

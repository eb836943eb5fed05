/*
 * Checks the scoring of a round, the end of a match and its outcome against figures worked out by
 * hand. The table tests compare the whole Score that comes back, so points, bags and the third
 * value, 1 in the rows that pay for ten bags, are pinned together. The tests share no state.
 */
#include <gtest/gtest.h>

#include "match/Scoring.h"

namespace spades {
namespace {

TEST(Scoring, SoloRoundsScoreAsWorkedByHand) {
    struct Case {
        int bid, tricks;
        Score before, after;
    };
    // A made bid pays ten a trick and one a bag: 4 bid and 6 taken gives 40 + 2. A missed bid
    // costs ten times the bid and adds no bags. A failed nil costs 100, but its tricks still
    // count, so 2 taken gives -98.
    const Case cases[] = {
        {4, 6, {0, 0}, {42, 2}},     {4, 3, {0, 5}, {-40, 5}},
        {0, 0, {0, 0}, {100, 0}},    {0, 2, {0, 0}, {-98, 2}},
        {3, 6, {0, 8}, {-67, 1, 1}},  // +33, then ten bags cost 100
        {1, 1, {245, 0}, {255, 0}},  {5, 2, {-150, 0}, {-200, 0}},
        {1, 2, {0, 9}, {-89, 0, 1}},  // the tenth bag
        {1, 5, {0, 9}, {-86, 3, 1}}, {13, 13, {0, 0}, {130, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bid " << c.bid << " tricks " << c.tricks);
        EXPECT_EQ(ScoreSeat(c.before, c.bid, c.tricks), c.after);
    }
}

TEST(Scoring, PartnershipRoundsScoreAsWorkedByHand) {
    struct Case {
        int b1, t1, b2, t2;
        Score after;
    };
    // Paid or lost only when both partners bid nil; a single nil is worth 100, as in 100 + 41 =
    // 141.
    constexpr int kNilBonus = 200;
    const Case cases[] = {
        {3, 5, 4, 3, {71, 1}},    // 7 bid, 8 taken
        {0, 0, 4, 5, {141, 1}},   // nil made beside a made 4
        {0, 1, 4, 3, {-139, 1}},  // nil failed with 1, partner short
        {4, 3, 0, 1, {-139, 1}},  // same with the partners swapped
        {0, 0, 0, 0, {200, 0}},   // both nil, both clean: the bonus
        {0, 2, 0, 1, {-200, 0}},  // both nil, both took tricks: the bonus lost
        {0, 0, 0, 3, {3, 3}},     // both nil, one took tricks: tricks as points and bags
        {5, 2, 5, 2, {-100, 0}},  // 10 bid, 4 taken
        {6, 7, 6, 6, {121, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b1 << "/" << c.t1 << " " << c.b2 << "/" << c.t2);
        EXPECT_EQ(ScoreSide({0, 0}, c.b1, c.t1, c.b2, c.t2, kNilBonus), c.after);
    }
    // Bags carry over between rounds: 9 plus 2 new ones makes 11, so ten are paid off and one
    // stays.
    EXPECT_EQ(ScoreSide({50, 9}, 2, 5, 2, 1, kNilBonus), (Score{50 + 42 - 100, 1, 1}));
}

TEST(Scoring, MatchEndsAtTargetOrBelowMinus199) {
    EXPECT_TRUE(EndsMatch(250, 250));
    EXPECT_TRUE(EndsMatch(255, 250));
    EXPECT_FALSE(EndsMatch(249, 250));
    EXPECT_TRUE(EndsMatch(-200, 250));
    EXPECT_FALSE(EndsMatch(-199, 250));
    EXPECT_FALSE(EndsMatch(5000, kFlashTarget));
}

TEST(Scoring, OutcomeGoesToTheFirstHighestEntry) {
    using P = std::array<std::int32_t, 4>;
    EXPECT_EQ(MatchOutcome(P{260, 100, 40, -20}, GameMode::ClassicSolo), Outcome::Win);
    EXPECT_EQ(MatchOutcome(P{200, 260, 40, -20}, GameMode::ClassicSolo), Outcome::Lose);
    // Entries 0 and 2 tie at the top: the lower index takes a classic match, while flash mode
    // calls it a draw.
    EXPECT_EQ(MatchOutcome(P{260, 10, 260, -20}, GameMode::ClassicSolo), Outcome::Win);
    EXPECT_EQ(MatchOutcome(P{260, 10, 260, -20}, GameMode::flashMode), Outcome::Draw);
    EXPECT_EQ(MatchOutcome(P{10, 260, 260, -20}, GameMode::flashMode), Outcome::Lose);
    EXPECT_EQ(
        MatchOutcome(P{-210, -150, kUnusedSideScore, kUnusedSideScore}, GameMode::ClassicTeam),
        Outcome::Lose);
    EXPECT_EQ(
        MatchOutcome(P{-150, -210, kUnusedSideScore, kUnusedSideScore}, GameMode::ClassicTeam),
        Outcome::Win);
}

}  // namespace
}  // namespace spades

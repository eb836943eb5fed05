// The chips of a won event match: the margin between the two best scores picks the row, and
// the draws of the match's generator (green's first) pick within it.
#include "match/EventReward.h"

#include <gtest/gtest.h>

#include "match/Scoring.h"

namespace spades {
namespace {

// A seed whose first draws from 0 to 100 are `draws`, found by trying seeds in turn.
std::uint64_t SeedDrawing(std::vector<int> draws) {
    for (std::uint64_t seed = 1; seed < 10'000'000; ++seed) {
        Random r(seed);
        bool all = true;
        for (const int d : draws)
            all = all && r.Int(0, 101) == d;
        if (all) return seed;
    }
    ADD_FAILURE() << "no seed draws these";
    return 0;
}

TEST(EventReward, TheMarginIsTheBestScoreLessTheSecondBest) {
    EXPECT_EQ(TopMargin({145, 100, 30, 60}), 45);
    EXPECT_EQ(TopMargin({60, 145, 100, 145}), 0);
    EXPECT_EQ(TopMargin({410, 380, kUnusedSideScore, kUnusedSideScore}), 30);
    EXPECT_EQ(TopMargin({-150, -199, -180, -160}), 10);
}

TEST(EventReward, EachRowPaysItsChipsWithGreensDrawFirst) {
    struct Case {
        std::int64_t margin;
        std::vector<int> draws;  // green's, then blue's
        EventChips chips;        // red, blue, green
    };
    const Case cases[] = {
        {0, {50, 25}, {1, 1, 1}},   {19, {51, 26}, {1, 2, 2}}, {10, {75, 35}, {1, 2, 2}},
        {10, {76, 36}, {1, 0, 0}},  {5, {100, 0}, {1, 1, 0}},  {5, {0, 100}, {1, 0, 1}},
        {20, {19, 49}, {2, 1, 1}},  {39, {20, 50}, {2, 2, 2}}, {30, {100, 0}, {2, 1, 2}},
        {50, {19, 100}, {3, 2, 2}}, {99, {20, 0}, {3, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "margin " << c.margin << " draws " << c.draws[0] << ", " << c.draws[1]);
        Random random(SeedDrawing(c.draws));
        EXPECT_EQ(DrawEventChips(c.margin, random), c.chips);
    }
}

TEST(EventReward, EveryRowButTheFlatOneDrawsTwice) {
    for (const std::int64_t margin : {0, 25, 40, 49, 60}) {
        SCOPED_TRACE(margin);
        Random used(9), fresh(9);
        DrawEventChips(margin, used);
        const int drawn = margin >= 40 && margin < 50 ? 0 : 2;
        for (int i = 0; i < drawn; ++i)
            fresh.Int(0, 101);
        EXPECT_EQ(used.NextBits(), fresh.NextBits());
        if (drawn == 0) {
            EXPECT_EQ(DrawEventChips(margin, used), (EventChips{2, 2, 2}));
        }
    }
}

}  // namespace
}  // namespace spades

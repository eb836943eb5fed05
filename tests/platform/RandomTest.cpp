#include <gtest/gtest.h>

#include <array>
#include <set>

#include "platform/Random.h"

namespace spades {
namespace {

TEST(Random, SameSeedSameSequenceDifferentSeedDifferent) {
    Random a(42), b(42), c(43);
    int same = 0;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Int(0, 1000);
        EXPECT_EQ(x, b.Int(0, 1000));
        same += x == c.Int(0, 1000);
    }
    EXPECT_LT(same, 10);
}

TEST(Random, WholeNumbersExcludeTheUpperBoundAndCoverTheRange) {
    Random r(1);
    std::array<int, 4> counts{};
    for (int i = 0; i < 40000; ++i) {
        const int x = r.Int(0, 4);
        ASSERT_GE(x, 0);
        ASSERT_LT(x, 4);
        ++counts[static_cast<std::size_t>(x)];
    }
    for (int n : counts)
        EXPECT_NEAR(n, 10000, 500);
    EXPECT_EQ(r.Int(5, 5), 5);  // empty range
    EXPECT_EQ(r.Int(-3, -2), -3);
}

TEST(Random, FractionsIncludeBothEnds) {
    static_assert(Random::UnitFromBits(0) == 0.0);
    static_assert(Random::UnitFromBits(~0ULL) == 1.0);
    Random r(9);
    float lo = 2, hi = -1;
    for (int i = 0; i < 100000; ++i) {
        const float f = r.Fraction(0.15f, 1.0f);
        ASSERT_GE(f, 0.15f);
        ASSERT_LE(f, 1.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_LT(lo, 0.151f);
    EXPECT_GT(hi, 0.999f);
}

}  // namespace
}  // namespace spades

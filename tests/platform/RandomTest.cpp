#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <set>
#include <string>
#include <utility>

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

// The draw as defined: reject the low words of the final stripe, worked out on every draw.
int IntByStripeOnEveryDraw(Random& r, int lo, int hi) {
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    const std::uint64_t stripe = ((1ULL << 32) - span) % span;
    for (;;) {
        const std::uint64_t m = (r.NextBits() >> 32) * span;
        if ((m & 0xffffffffULL) >= stripe)
            return static_cast<int>(lo + static_cast<std::int64_t>(m >> 32));
    }
}

TEST(Random, WholeNumbersAreTheDrawsOfRejectingTheFinalStripe) {
    // Small spans (the deal, the bids) and spans near 2^32, where a third of the words are
    // rejected and many accepted ones fall below the span.
    const std::array<std::pair<int, int>, 6> ranges{
        {{0, 1}, {0, 52}, {1, 101}, {0, 1 << 30}, {-2000000000, 1000000000}, {INT_MIN, INT_MAX}}};
    for (const auto& [lo, hi] : ranges) {
        SCOPED_TRACE(std::to_string(lo) + ".." + std::to_string(hi));
        Random fast(77), reference(77);
        for (int i = 0; i < 20000; ++i)
            ASSERT_EQ(fast.Int(lo, hi), IntByStripeOnEveryDraw(reference, lo, hi));
        EXPECT_EQ(fast.NextBits(), reference.NextBits());  // the same words were used
    }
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

#include "platform/Random.h"

namespace spades {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    return Mix64(x += 0x9e3779b97f4a7c15ULL);
}
constexpr std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    for (auto& word : s_)
        word = SplitMix(seed);
}

std::uint64_t Random::NextBits() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int Random::Int(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift with rejection of the short final stripe: unbiased, one draw almost always.
    const std::uint64_t threshold = ((1ULL << 32) - span) % span;
    for (;;) {
        const std::uint64_t x = NextBits() >> 32;
        const std::uint64_t m = x * span;
        if ((m & 0xffffffffULL) >= threshold)
            return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                                    static_cast<std::int64_t>(m >> 32));
    }
}

float Random::Fraction(float minInclusive, float maxInclusive) {
    const double u = UnitFromBits(NextBits());
    return static_cast<float>(minInclusive +
                              (static_cast<double>(maxInclusive) - minInclusive) * u);
}

}  // namespace spades

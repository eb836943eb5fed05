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
    // Multiply-shift: the value is the high word of a 32-bit draw times the span. Draws whose
    // low word falls in the short final stripe, below (2^32 - span) mod span, are rejected, so
    // every value is equally likely. That stripe is shorter than the span, so a low word at or
    // above the span is accepted at once: the modulo is worked out only on the rare draw that
    // lands below the span, and the accepted draws are the same as testing every one.
    std::uint64_t m = (NextBits() >> 32) * span;
    if ((m & 0xffffffffULL) < span) {
        const std::uint64_t stripe = ((1ULL << 32) - span) % span;
        while ((m & 0xffffffffULL) < stripe)
            m = (NextBits() >> 32) * span;
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(m >> 32));
}

float Random::Fraction(float minInclusive, float maxInclusive) {
    const double u = UnitFromBits(NextBits());
    return static_cast<float>(minInclusive +
                              (static_cast<double>(maxInclusive) - minInclusive) * u);
}

}  // namespace spades

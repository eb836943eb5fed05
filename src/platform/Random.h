#pragma once
// The one source of chance. Every deal, bid draw and delay goes through an instance of this,
// so a match replays exactly from its seed. The generator is xoshiro256** seeded through
// splitmix64; the draws are defined here (not by the standard library's distributions, whose
// results differ between implementations) so a seed means the same match everywhere.
#include <array>
#include <bit>
#include <cstdint>

namespace spades {

// The splitmix64 finaliser: spreads the bits of a word, so neighbouring seeds share nothing.
constexpr std::uint64_t Mix64(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

class Random {
  public:
    explicit Random(std::uint64_t seed = 0) { Seed(seed); }
    void Seed(std::uint64_t seed);

    // Whole number in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Int(int minInclusive, int maxExclusive);
    // Fraction in [minInclusive, maxInclusive], both ends reachable.
    float Fraction(float minInclusive, float maxInclusive);

    std::uint64_t NextBits();
    // The fraction drawn from a word of bits: its top 24 bits over 2^24 - 1, so both 0 and 1
    // come out exactly.
    static constexpr double UnitFromBits(std::uint64_t bits) {
        return static_cast<double>(bits >> 40) / static_cast<double>((1u << 24) - 1);
    }

  private:
    std::array<std::uint64_t, 4> s_{};
};

// The draws are defined here, inlined where the deal, the computer players and the move
// delays draw.
inline std::uint64_t Random::NextBits() {
    const std::uint64_t result = std::rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = std::rotl(s_[3], 45);
    return result;
}

inline int Random::Int(int minInclusive, int maxExclusive) {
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

inline float Random::Fraction(float minInclusive, float maxInclusive) {
    const double u = UnitFromBits(NextBits());
    return static_cast<float>(minInclusive +
                              (static_cast<double>(maxInclusive) - minInclusive) * u);
}

}  // namespace spades

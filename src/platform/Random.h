#pragma once
// The one source of chance. Every deal, bid draw and delay goes through an instance of this,
// so a match replays exactly from its seed. The generator is xoshiro256** seeded through
// splitmix64; the draws are defined here (not by the standard library's distributions, whose
// results differ between implementations) so a seed means the same match everywhere.
#include <array>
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

}  // namespace spades

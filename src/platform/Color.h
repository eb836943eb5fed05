#pragma once
// An RGBA colour with components from 0 to 1, as screen nodes and texts carry it.
namespace spades {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

inline constexpr Color kWhite{1, 1, 1, 1};

}  // namespace spades

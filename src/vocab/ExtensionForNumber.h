#pragma once
// Range helpers over integer lists. On hands of card identifiers a suit is the run of values
// strictly between two bounds (see match/Cards.h), so "lowest heart" is FindMinInRange(hand,
// 0, 14). Both bounds are exclusive; the Max/Min searches return the bound they were given
// when nothing lies inside, which callers read as "no such card".
#include <cstdint>
#include <span>

namespace spades::ExtensionForNumber {

// Index of the first element equal to item; 0 when there is none (callers only ask for
// values that are present).
inline int FindFirstIndexOfItem(std::span<const std::int32_t> list, std::int32_t item) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == item) return static_cast<int>(i);
    return 0;
}

inline int FindNumberOfItemInRange(std::span<const std::int32_t> list, std::int32_t min,
                                   std::int32_t max) {
    int n = 0;
    for (const std::int32_t x : list)
        n += (x > min && x < max);
    return n;
}

inline int FindNumberOfItem(std::span<const std::int32_t> list, std::int32_t item) {
    int n = 0;
    for (const std::int32_t x : list)
        n += (x == item);
    return n;
}

inline std::int32_t FindMaxInRange(std::span<const std::int32_t> list, std::int32_t min,
                                   std::int32_t max) {
    std::int32_t best = min;
    for (const std::int32_t x : list)
        if (x > min && x < max && x > best) best = x;
    return best;
}

inline std::int32_t FindMinInRange(std::span<const std::int32_t> list, std::int32_t min,
                                   std::int32_t max) {
    std::int32_t best = max;
    for (const std::int32_t x : list)
        if (x > min && x < max && x < best) best = x;
    return best;
}

}  // namespace spades::ExtensionForNumber

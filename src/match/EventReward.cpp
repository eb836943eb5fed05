/*
 * Measures how clearly a match was won and draws its chips from that margin.
 */
#include "match/EventReward.h"

#include <algorithm>

namespace spades {

std::int64_t TopMargin(const std::array<std::int32_t, 4>& teamPoint) {
    std::array<std::int32_t, 4> sorted = teamPoint;
    std::sort(sorted.begin(), sorted.end());
    // Two equal best scores give 0, the lowest tier.
    return std::int64_t{sorted[3]} - sorted[2];
}

EventChips DrawEventChips(std::int64_t margin, Random& random) {
    const auto draw = [&random] { return random.Int(0, 101); };
    if (margin < 20) {
        const int g = draw();
        const int c = draw();
        return {1, c <= 25 ? 1 : c <= 35 ? 2 : 0, g <= 50 ? 1 : g <= 75 ? 2 : 0};
    }
    if (margin < 40) {
        const int g = draw();
        const int c = draw();
        return {2, c >= 50 ? 2 : 1, g >= 20 ? 2 : 1};
    }
    if (margin < 50) return {2, 2, 2};
    const int g = draw();
    // The unused draw still advances the generator, so later draws from the same seed depend on
    // it.
    draw();
    return {3, 2, g >= 20 ? 3 : 2};
}

}  // namespace spades

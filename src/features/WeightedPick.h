#pragma once
// The weighted pick every prize and course draw makes: walk the candidates in order with a
// running sum of their weights; the first whose sum passes the drawn value r is picked. When
// none does (the weights add up to r or less) there is no pick, and each caller decides what
// stands instead: the course takes its first candidate, the wheel keeps the last sector.
#include <cstddef>
#include <optional>

namespace spades {

template <class Range, class WeightOf>
std::optional<std::size_t> PickByWeight(const Range& candidates, double r, WeightOf weightOf) {
    double sum = 0;
    std::size_t i = 0;
    for (const auto& candidate : candidates) {
        sum += static_cast<double>(weightOf(candidate));
        if (r < sum) return i;
        ++i;
    }
    return std::nullopt;
}

}  // namespace spades

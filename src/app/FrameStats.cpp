#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace spades {

std::int64_t FrameStats::PercentileMicros(double percent) const {
    if (frames_.empty()) return 0;
    const auto n = frames_.size();
    // Multiplying before dividing keeps whole ranks exact (99 % of 100 frames is rank 99, not
    // 100); a zero percentile still means the smallest frame.
    const double exact = std::clamp(percent, 0.0, 100.0) * static_cast<double>(n) / 100.0;
    auto rank = static_cast<std::size_t>(std::ceil(exact));
    rank = std::clamp<std::size_t>(rank, 1, n);
    std::vector<std::int64_t> sorted = frames_;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(rank - 1),
                     sorted.end());
    return sorted[rank - 1];
}

std::string FrameStats::Summary(const char* what) const {
    char line[128];
    std::snprintf(line, sizeof line, "%s %zu, median %.2f ms, p99 %.2f ms", what, frames_.size(),
                  static_cast<double>(MedianMicros()) / 1000.0,
                  static_cast<double>(P99Micros()) / 1000.0);
    return line;
}

}  // namespace spades

#pragma once
// Frame-time bookkeeping for the client's draw loop and the render benchmark: each frame's
// duration goes in, the median and the 99th percentile come out, so a slow frame shows even
// when the average looks fine.
#include <cstdint>
#include <string>
#include <vector>

namespace spades {

class FrameStats {
  public:
    void Record(std::int64_t micros) { frames_.push_back(micros); }
    void Clear() { frames_.clear(); }
    std::size_t Count() const { return frames_.size(); }

    // Nearest rank: the smallest recorded duration with at least p% of the frames at or
    // below it; 0 with nothing recorded.
    std::int64_t PercentileMicros(double percent) const;
    std::int64_t MedianMicros() const { return PercentileMicros(50); }
    std::int64_t P99Micros() const { return PercentileMicros(99); }

    // "frames N, median X ms, p99 Y ms", or with another word for what was timed.
    std::string Summary(const char* what = "frames") const;

  private:
    std::vector<std::int64_t> frames_;
};

}  // namespace spades

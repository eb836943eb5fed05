#pragma once
// Holds the window to a steady frame rate where the display does not (no vsync, offscreen, or
// a still screen that presents nothing): each Wait() sleeps until the next tick of the rate.
// A frame that ran late starts the count again instead of hurrying to catch up. Real time
// only: the game's own clock is not involved, so the pacing never changes a match.
#include <chrono>

namespace spades {

class FramePacer {
  public:
    explicit FramePacer(double framesPerSecond)
        : period_(std::chrono::duration_cast<Clock::duration>(
              std::chrono::duration<double>(1.0 / framesPerSecond))) {}

    void Wait();

  private:
    using Clock = std::chrono::steady_clock;
    Clock::duration period_;
    Clock::time_point next_ = Clock::now();
};

}  // namespace spades

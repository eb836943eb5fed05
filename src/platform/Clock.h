#pragma once
// Where frame time comes from. The client reads the real monotonic clock; tests and the
// simulator use VirtualClock, which only moves when told to, so a whole match can run in
// microseconds and every wait ends exactly on its tick.
#include <chrono>
#include <cstdint>

namespace spades {

// Whole microseconds: adding 1/60 s in floating point drifts, integer ticks do not.
using Micros = std::int64_t;

constexpr Micros SecondsToMicros(double seconds) {
    return static_cast<Micros>(seconds * 1e6 + (seconds >= 0 ? 0.5 : -0.5));
}
constexpr double MicrosToSeconds(Micros t) {
    return static_cast<double>(t) / 1e6;
}

class Clock {
  public:
    virtual ~Clock() = default;
    virtual Micros Now() const = 0;
};

class RealClock final : public Clock {
  public:
    Micros Now() const override {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

class VirtualClock final : public Clock {
  public:
    Micros Now() const override { return now_; }
    void Set(Micros t) { now_ = t; }
    void Advance(Micros dt) { now_ += dt; }

  private:
    Micros now_ = 0;
};

}  // namespace spades

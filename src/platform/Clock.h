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

// Another clock sped up by a factor from the moment of creation (a fast-forwarded session).
class ScaledClock final : public Clock {
  public:
    ScaledClock(const Clock& base, double factor)
        : base_(base), factor_(factor), start_(base.Now()) {}
    Micros Now() const override {
        return start_ + static_cast<Micros>(static_cast<double>(base_.Now() - start_) * factor_);
    }

  private:
    const Clock& base_;
    double factor_;
    Micros start_;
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

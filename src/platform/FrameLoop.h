#pragma once
// The frame loop: each frame it reads the clock, scales the elapsed time by timeScale, resumes
// the routines that are due and gives every live behaviour its per-frame call, in the order
// they were added, then the late ones theirs. timeScale 0 stops routines (the pause panels
// use it) while per-frame calls go on.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Clock.h"
#include "platform/Scheduler.h"

namespace spades {

class Behaviour {
  public:
    virtual ~Behaviour() = default;
    virtual void Update() = 0;
};

class FrameLoop {
  public:
    explicit FrameLoop(const Clock& clock);

    Scheduler& Routines() { return scheduler_; }
    // Game time: what routines wait on and what seats stamp their attempts with.
    Micros Time() const { return scheduler_.Now(); }
    double TimeSeconds() const { return MicrosToSeconds(scheduler_.Now()); }

    float timeScale = 1.0f;

    void Add(Behaviour* behaviour);
    // After every other per-frame call: it sees the frame as it will be drawn (the autoplay
    // driver aims its presses there, as a player aims at what is on screen).
    void AddLate(Behaviour* behaviour);
    void Remove(Behaviour* behaviour);  // safe from inside an Update

    // Runs one frame. Returns true when a per-frame call asked for another frame, which tells a
    // virtual run to stay at the same moment instead of jumping to the next wake-up.
    bool Frame();
    // Code that changes what a per-frame check watches (whose turn, the match state) asks for
    // a frame, so a virtual run does not skip past the check. A request made while routines
    // resume is served by the per-frame calls of that same frame.
    void RequestFrame() { frameRequested_ = true; }

  private:
    const Clock& clock_;
    Scheduler scheduler_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> late_;
    Micros lastClock_;
    Micros scaledRemainder_ = 0;  // sub-microsecond remainder kept as millionths
    bool frameRequested_ = false;
    bool removedDuringFrame_ = false;
};

enum class RunResult { Done, Stalled, TimedOut };

// Drives a FrameLoop on a VirtualClock: frames run back to back while they do work, then the
// clock jumps straight to the next wake-up. Ends when `done` holds, when nothing is left to
// wait for (Stalled), or when game time passes `limit` (TimedOut).
template <class Pred>
RunResult RunVirtual(FrameLoop& loop, VirtualClock& clock, Pred&& done, Micros limit) {
    int idleGuard = 0;
    for (;;) {
        const bool busy = loop.Frame();
        if (done()) return RunResult::Done;
        if (loop.Time() > limit) return RunResult::TimedOut;
        if (busy) {
            // Work that keeps asking for frames at one moment would spin forever.
            if (++idleGuard > 100000) return RunResult::Stalled;
            continue;
        }
        idleGuard = 0;
        const auto next = loop.Routines().NextWake();
        if (!next || loop.timeScale <= 0.0f) return RunResult::Stalled;
        const Micros scaledGap = *next - loop.Time();
        if (loop.timeScale == 1.0f) {
            clock.Advance(scaledGap);
            continue;
        }
        const double realGap = static_cast<double>(scaledGap) / loop.timeScale;
        clock.Advance(static_cast<Micros>(realGap + 0.999999));
    }
}

// Moves a virtual run on by `dt` of clock time, running every frame that would happen on the
// way (frames at each wake-up, and one at the end).
inline void AdvanceVirtual(FrameLoop& loop, VirtualClock& clock, Micros dt) {
    const Micros end = clock.Now() + dt;
    for (int guard = 0; guard < 100000000; ++guard) {
        if (loop.Frame()) continue;
        const auto next = loop.Routines().NextWake();
        Micros step = end - clock.Now();
        if (next && loop.timeScale > 0.0f) {
            const auto gap = static_cast<Micros>(
                static_cast<double>(*next - loop.Time()) / loop.timeScale + 0.999999);
            step = std::min(step, gap);
        }
        if (step <= 0) return;
        clock.Advance(step);
    }
}

}  // namespace spades

#pragma once
// Runs the resumable routines and the timers on game (scaled) time, kept in whole
// microseconds. The frame loop advances it once per frame by the frame's scaled time;
// routines and timers due by then run in the order of their wake-up, ties in the order they
// started waiting. A timer is a one-shot action: the cheap form of a routine that waits once
// and then acts, which is most of a match (a computer's move, the trick pause).
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Clock.h"
#include "platform/Routine.h"

namespace spades {

using RoutineId = std::uint64_t;  // 0 never names a routine

class Scheduler {
  public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Runs the routine up to its first wait; returns 0 when it finished before waiting.
    RoutineId Start(Routine routine, const void* owner = nullptr);
    // Runs `action` once `wait` of game time has passed; a wait of 0 runs it on the next
    // frame. Stopped like a routine (by id or by owner) before it runs.
    RoutineId After(Micros wait, const void* owner, std::function<void()> action);
    RoutineId After(double seconds, const void* owner, std::function<void()> action) {
        return After(SecondsToMicros(seconds), owner, std::move(action));
    }
    void Stop(RoutineId id);
    void StopAll(const void* owner);
    void StopAll();
    bool IsRunning(RoutineId id) const;

    // Game time now, and moving it on: resumes every routine due by the new time.
    Micros Now() const { return now_; }
    void Advance(Micros dt);

    // Earliest pending wake-up; drops the entries of stopped routines on the way.
    std::optional<Micros> NextWake();
    std::size_t Running() const { return running_; }

  private:
    friend struct WaitForSeconds;
    struct Slot {
        Routine::Handle handle;         // a routine's, or
        std::function<void()> action;  // a timer's
        bool busy = false;
        const void* owner = nullptr;
        std::uint32_t generation = 1;
        bool executing = false;
        bool stopRequested = false;
    };
    struct Wake {
        Micros at;
        std::uint64_t seq;
        std::uint32_t slot;
        std::uint32_t generation;
    };

    std::uint32_t Take(const void* owner);
    void Sleep(std::uint32_t slot, Micros wait);
    void Resume(std::uint32_t slot);
    void Free(std::uint32_t slot);
    bool Live(const Wake& w) const {
        return slots_[w.slot].busy && slots_[w.slot].generation == w.generation;
    }
    static RoutineId MakeId(std::uint32_t slot, std::uint32_t generation) {
        return (static_cast<RoutineId>(generation) << 32) | slot;
    }

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    // Pending wake-ups, latest first: the next one is at the back. Only a few are ever
    // pending at once, so a sorted vector beats a heap.
    std::vector<Wake> queue_;
    Micros now_ = 0;
    std::uint64_t seq_ = 0;
    std::size_t running_ = 0;
};

}  // namespace spades

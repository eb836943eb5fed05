#pragma once
// Runs the resumable routines on game (scaled) time, kept in whole microseconds. The frame
// loop advances it once per frame by the frame's scaled time; routines due by then resume in
// the order of their wake-up, ties in the order they started waiting.
#include <cstdint>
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
        Routine::Handle handle;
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

    void Sleep(std::uint32_t slot, double seconds);
    void Resume(std::uint32_t slot);
    void Free(std::uint32_t slot);
    static bool Later(const Wake& a, const Wake& b) {
        return a.at != b.at ? a.at > b.at : a.seq > b.seq;
    }
    static RoutineId MakeId(std::uint32_t slot, std::uint32_t generation) {
        return (static_cast<RoutineId>(generation) << 32) | slot;
    }

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<Wake> heap_;
    Micros now_ = 0;
    std::uint64_t seq_ = 0;
    std::size_t running_ = 0;
};

}  // namespace spades

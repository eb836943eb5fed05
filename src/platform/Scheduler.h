#pragma once
// Runs the resumable routines and the timers on game (scaled) time, kept in whole
// microseconds. The frame loop advances it once per frame by the frame's scaled time;
// routines and timers due by then run in the order of their wake-up, ties in the order they
// started waiting. A timer is a one-shot action: the cheap form of a routine that waits once
// and then acts, which is most of a match (a computer's move, the trick pause).
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <type_traits>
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
    // frame. Stopped like a routine (by id or by owner) before it runs. The action is a small
    // lambda kept in the timer's slot (a pointer and a number or two), so a timer costs no
    // allocation.
    template <class F>
    RoutineId After(Micros wait, const void* owner, F action) {
        static_assert(sizeof(F) <= kActionSize && std::is_trivially_copyable_v<F>,
                      "a timer's action captures at most two words");
        Wake w = MakeWake(kTimerSlot, 0, wait < 0 ? 0 : wait);
        w.owner = owner;
        w.run = [](const void* a) { (*std::launder(static_cast<const F*>(a)))(); };
        std::memcpy(w.action, &action, sizeof(F));
        ++timers_;
        Insert(w);
        return TimerId(w.seq);
    }
    template <class F>
    RoutineId After(double seconds, const void* owner, F action) {
        return After(SecondsToMicros(seconds), owner, action);
    }
    void Stop(RoutineId id);
    void StopAll(const void* owner);
    void StopAll();
    bool IsRunning(RoutineId id) const;

    // Game time now, and moving it on: resumes every routine due by the new time.
    Micros Now() const { return now_; }
    void Advance(Micros dt);

    // Earliest pending wake-up; drops the entries of stopped routines on the way. Defined
    // here, like Insert, because a virtual run asks after every frame.
    std::optional<Micros> NextWake() {
        while (!queue_.empty()) {
            if (Live(queue_.back())) return queue_.back().at;
            queue_.pop_back();
        }
        return std::nullopt;
    }
    std::size_t Running() const { return running_ + timers_; }

  private:
    friend struct WaitForSeconds;
    static constexpr std::size_t kActionSize = 16;
    static constexpr std::uint32_t kTimerSlot = 0xffffffffu;
    struct Slot {
        Routine::Handle handle;
        const void* owner = nullptr;
        std::uint32_t generation = 1;
        bool executing = false;
        bool stopRequested = false;
    };
    // A pending wake-up: a routine's slot, or a timer with its action in place (a timer
    // lives only here, so it costs no slot).
    struct Wake {
        Micros at;
        std::uint64_t seq;
        std::uint32_t slot;
        std::uint32_t generation;
        const void* owner = nullptr;
        void (*run)(const void*) = nullptr;  // null: a stopped timer
        alignas(std::max_align_t) unsigned char action[kActionSize];
    };

    Wake MakeWake(std::uint32_t slot, std::uint32_t generation, Micros wait) {
        Wake w;
        w.at = now_ + wait;
        w.seq = seq_++;
        w.slot = slot;
        w.generation = generation;
        return w;
    }
    // Every timer and every routine's wait comes through here, mostly into an empty queue.
    void Insert(const Wake& w) {
        // Latest first: the newest wake-up goes behind every one due no later than it.
        queue_.push_back(w);
        for (std::size_t i = queue_.size() - 1; i > 0 && queue_[i - 1].at <= w.at; --i)
            std::swap(queue_[i - 1], queue_[i]);
    }
    void Sleep(std::uint32_t slot, Micros wait);
    void Resume(std::uint32_t slot);
    void Free(std::uint32_t slot);
    Wake* FindTimer(RoutineId id);
    void DropTimer(Wake& w);
    bool Live(const Wake& w) const {
        return w.slot == kTimerSlot
                   ? w.run != nullptr
                   : slots_[w.slot].handle && slots_[w.slot].generation == w.generation;
    }
    // Routine ids are (generation, slot); timer ids carry the top bit and the wake's number.
    static RoutineId MakeId(std::uint32_t slot, std::uint32_t generation) {
        return (static_cast<RoutineId>(generation & 0x7fffffffu) << 32) | slot;
    }
    static RoutineId TimerId(std::uint64_t seq) { return (1ULL << 63) | seq; }
    static bool IsTimerId(RoutineId id) { return (id >> 63) != 0; }

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    // Pending wake-ups, latest first: the next one is at the back. Only a few are ever
    // pending at once, so a sorted vector beats a heap.
    std::vector<Wake> queue_;
    Micros now_ = 0;
    std::uint64_t seq_ = 0;
    std::size_t running_ = 0;
    std::size_t timers_ = 0;
};

}  // namespace spades

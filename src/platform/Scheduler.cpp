/*
 * Keeps each coroutine in a reusable slot, and the waits of coroutines and timers together in one
 * queue sorted by time. Start runs a routine up to its first wait, which queues a wake-up through
 * Sleep; Advance takes the due entries from the back and either resumes the routine or runs the
 * timer's action. Stopping leaves the queue's order alone: it frees the slot or clears the action,
 * and the dead entry is dropped once it reaches the back. Coroutine frames are drawn from free
 * lists kept per thread.
 */
#include "platform/Scheduler.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <new>

namespace spades {

namespace {
// Free lists of coroutine frames by 64-byte size class; larger frames use the heap directly.
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 16;
struct FramePool {
    std::array<std::vector<void*>, kClasses> lists;
    ~FramePool() {
        for (auto& list : lists)
            for (void* p : list)
                ::operator delete(p);
    }
};
// One pool per thread needs no lock; a frame destroyed on another thread simply joins that
// thread's lists.
thread_local FramePool pool;
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    // Sizes are rounded up to whole classes: 100 bytes give (100 + 63) / 64 = 2, a block of 128.
    // Blocks of one class are all equally large, so any of them fits; above class 15, or 960
    // bytes, the pool isn't used.
    const std::size_t cls = (size + kClass - 1) / kClass;
    if (cls < kClasses && !pool.lists[cls].empty()) {
        void* p = pool.lists[cls].back();
        pool.lists[cls].pop_back();
        return p;
    }
    return ::operator new(cls < kClasses ? cls * kClass : size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    const std::size_t cls = (size + kClass - 1) / kClass;
    // The size passed here is the one given to operator new, so the block returns to its own
    // class. Beyond 256 idle blocks in a class, the rest go back to the heap.
    if (cls < kClasses && pool.lists[cls].size() < 256) {
        pool.lists[cls].push_back(p);
        return;
    }
    ::operator delete(p);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    auto& promise = h.promise();
    assert(promise.scheduler && "a routine must be started by a Scheduler");
    promise.scheduler->Sleep(promise.slot, std::max<Micros>(0, SecondsToMicros(seconds)));
}

Scheduler::~Scheduler() {
    StopAll();
}

RoutineId Scheduler::Start(Routine routine, const void* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[slot];
    s.handle = h;
    s.owner = owner;
    s.stopRequested = false;
    h.promise().scheduler = this;
    h.promise().slot = slot;
    ++running_;
    // The id is made before the routine runs, because a routine that finishes at once frees its
    // slot and changes the generation. IsRunning then fails for this id and the caller gets 0.
    const RoutineId id = MakeId(slot, s.generation);
    Resume(slot);
    return IsRunning(id) ? id : 0;
}

void Scheduler::Resume(std::uint32_t slot) {
    // While this is set, Stop only marks the slot, since destroying a coroutine that is still
    // running is undefined.
    slots_[slot].executing = true;
    Routine::Handle h = slots_[slot].handle;
    h.resume();
    // The slot vector may have grown while the routine ran; index again.
    Slot& s = slots_[slot];
    s.executing = false;
    if (h.done() || s.stopRequested) Free(slot);
}

void Scheduler::Free(std::uint32_t slot) {
    Slot& s = slots_[slot];
    Routine::Handle h = s.handle;
    s.handle = {};
    s.owner = nullptr;
    s.stopRequested = false;
    // Old ids and queued wake-ups carry the previous generation and stop matching. An id made for
    // slot 3 at generation 1 no longer fits once the slot is at 2, even when a new routine sits
    // there.
    ++s.generation;
    free_.push_back(slot);
    --running_;
    // This comes last, from a local copy of the handle: destructors in the frame may call the
    // scheduler, which must already see the slot as free.
    h.destroy();
}

Scheduler::Wake* Scheduler::FindTimer(RoutineId id) {
    const std::uint64_t seq = id & ~(1ULL << 63);
    for (Wake& w : queue_)
        if (w.slot == kTimerSlot && w.seq == seq && w.run) return &w;
    return nullptr;
}

void Scheduler::DropTimer(Wake& w) {
    w.run = nullptr;  // its queue entry is skipped when due
    --timers_;
}

void Scheduler::Stop(RoutineId id) {
    if (IsTimerId(id)) {
        if (Wake* w = FindTimer(id)) DropTimer(*w);
        return;
    }
    if (!IsRunning(id)) return;
    const auto slot = static_cast<std::uint32_t>(id & 0xffffffffu);
    if (slots_[slot].executing)
        slots_[slot].stopRequested = true;  // freed when it next suspends
    else
        Free(slot);
}

void Scheduler::StopAll(const void* owner) {
    for (Wake& w : queue_)
        if (w.slot == kTimerSlot && w.run && w.owner == owner) DropTimer(w);
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].handle && slots_[i].owner == owner) Stop(MakeId(i, slots_[i].generation));
}

void Scheduler::StopAll() {
    for (Wake& w : queue_)
        if (w.slot == kTimerSlot && w.run) DropTimer(w);
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].handle) Stop(MakeId(i, slots_[i].generation));
}

bool Scheduler::IsRunning(RoutineId id) const {
    if (IsTimerId(id)) return const_cast<Scheduler*>(this)->FindTimer(id) != nullptr;
    const auto slot = static_cast<std::uint32_t>(id & 0xffffffffu);
    const auto generation = static_cast<std::uint32_t>(id >> 32);
    // The generation is cut to 31 bits as in MakeId, since the top bit of an id marks a timer. A
    // routine asked to stop counts as ended even while it still executes.
    return slot < slots_.size() && slots_[slot].handle &&
           (slots_[slot].generation & 0x7fffffffu) == generation && !slots_[slot].stopRequested;
}

void Scheduler::Sleep(std::uint32_t slot, Micros wait) {
    Insert(MakeWake(slot, slots_[slot].generation, wait));
}

void Scheduler::Advance(Micros dt) {
    now_ += std::max<Micros>(0, dt);
    // Waits begun during this pass belong to later frames, even a wait of 0.
    const std::uint64_t seqLimit = seq_;
    // A wait begun in this pass is due at now_ or later, so Insert puts it ahead of all entries
    // already due. Once one shows up at the back, the older due entries are done and the pass can
    // end.
    while (!queue_.empty() && queue_.back().at <= now_ && queue_.back().seq < seqLimit) {
        const Wake& w = queue_.back();
        if (!Live(w)) {
            queue_.pop_back();
        } else if (w.slot == kTimerSlot) {
            // The action may start timers of its own: run it from a copy.
            alignas(std::max_align_t) unsigned char action[kActionSize];
            std::memcpy(action, w.action, kActionSize);
            void (*run)(const void*) = w.run;
            queue_.pop_back();
            --timers_;
            run(action);
        } else {
            // The slot number is copied because w refers to the entry about to be popped, and the
            // routine may queue its next wait while it runs.
            const std::uint32_t slot = w.slot;
            queue_.pop_back();
            Resume(slot);
        }
    }
}

}  // namespace spades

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
thread_local FramePool pool;
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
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

std::uint32_t Scheduler::Take(const void* owner) {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[slot];
    s.busy = true;
    s.owner = owner;
    s.stopRequested = false;
    ++running_;
    return slot;
}

RoutineId Scheduler::Start(Routine routine, const void* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    const std::uint32_t slot = Take(owner);
    slots_[slot].handle = h;
    h.promise().scheduler = this;
    h.promise().slot = slot;
    const RoutineId id = MakeId(slot, slots_[slot].generation);
    Resume(slot);
    return IsRunning(id) ? id : 0;
}

RoutineId Scheduler::After(Micros wait, const void* owner, std::function<void()> action) {
    const std::uint32_t slot = Take(owner);
    slots_[slot].action = std::move(action);
    Sleep(slot, std::max<Micros>(0, wait));
    return MakeId(slot, slots_[slot].generation);
}

void Scheduler::Resume(std::uint32_t slot) {
    if (!slots_[slot].handle) {
        // A timer is done once it fires: free its slot first, so its action may start others.
        std::function<void()> action = std::move(slots_[slot].action);
        Free(slot);
        action();
        return;
    }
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
    s.action = nullptr;
    s.busy = false;
    s.owner = nullptr;
    s.stopRequested = false;
    ++s.generation;
    free_.push_back(slot);
    --running_;
    if (h) h.destroy();
}

void Scheduler::Stop(RoutineId id) {
    if (!IsRunning(id)) return;
    const auto slot = static_cast<std::uint32_t>(id & 0xffffffffu);
    if (slots_[slot].executing)
        slots_[slot].stopRequested = true;  // freed when it next suspends
    else
        Free(slot);
}

void Scheduler::StopAll(const void* owner) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].busy && slots_[i].owner == owner) Stop(MakeId(i, slots_[i].generation));
}

void Scheduler::StopAll() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].busy) Stop(MakeId(i, slots_[i].generation));
}

bool Scheduler::IsRunning(RoutineId id) const {
    const auto slot = static_cast<std::uint32_t>(id & 0xffffffffu);
    const auto generation = static_cast<std::uint32_t>(id >> 32);
    return slot < slots_.size() && slots_[slot].busy && slots_[slot].generation == generation &&
           !slots_[slot].stopRequested;
}

void Scheduler::Sleep(std::uint32_t slot, Micros wait) {
    const Wake w{now_ + wait, seq_++, slot, slots_[slot].generation};
    // The newest wake-up goes behind every one due no later than it.
    auto at = queue_.end();
    while (at != queue_.begin() && (at - 1)->at <= w.at)
        --at;
    queue_.insert(at, w);
}

void Scheduler::Advance(Micros dt) {
    now_ += std::max<Micros>(0, dt);
    // Waits begun during this pass belong to later frames, even a wait of 0.
    const std::uint64_t seqLimit = seq_;
    while (!queue_.empty() && queue_.back().at <= now_ && queue_.back().seq < seqLimit) {
        const Wake w = queue_.back();
        queue_.pop_back();
        if (Live(w)) Resume(w.slot);
    }
}

std::optional<Micros> Scheduler::NextWake() {
    while (!queue_.empty()) {
        if (Live(queue_.back())) return queue_.back().at;
        queue_.pop_back();
    }
    return std::nullopt;
}

}  // namespace spades

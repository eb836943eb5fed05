/*
 * Turns clock readings into scaled game time for the scheduler, then calls the behaviours, which
 * it points to but does not own. Remove only blanks entries, so indices hold while a list is being
 * walked, and Frame sweeps the blanks out at its end.
 */
#include "platform/FrameLoop.h"

#include <algorithm>
#include <cmath>

namespace spades {

FrameLoop::FrameLoop(const Clock& clock) : clock_(clock), lastClock_(clock.Now()) {}

void FrameLoop::Add(Behaviour* behaviour) {
    behaviours_.push_back(behaviour);
}

void FrameLoop::AddLate(Behaviour* behaviour) {
    late_.push_back(behaviour);
}

void FrameLoop::Remove(Behaviour* behaviour) {
    for (auto* list : {&behaviours_, &late_})
        for (auto& b : *list)
            if (b == behaviour) {
                b = nullptr;
                removedDuringFrame_ = true;
            }
}

bool FrameLoop::Frame() {
    const Micros now = clock_.Now();
    const Micros dt = std::max<Micros>(0, now - lastClock_);
    lastClock_ = now;
    Micros scaled = dt;
    // At timeScale 0.5 a dt of 3 gives 1.5: 1 is passed on and 500000 millionths are kept, so the
    // next 3 gives 2.
    if (timeScale != 1.0f) {
        // Keep the fraction of a microsecond so slow motion does not lose time.
        const double exact = static_cast<double>(dt) * std::max(0.0f, timeScale) +
                             static_cast<double>(scaledRemainder_) / 1e6;
        scaled = static_cast<Micros>(std::floor(exact));
        scaledRemainder_ = static_cast<Micros>((exact - static_cast<double>(scaled)) * 1e6);
    }
    scheduler_.Advance(scaled);
    frameRequested_ = false;
    // An index, not an iterator: an Update may call Add, which can reallocate the vector, and the
    // newcomer then runs in this same frame.
    for (std::size_t i = 0; i < behaviours_.size(); ++i)
        if (behaviours_[i]) behaviours_[i]->Update();
    for (std::size_t i = 0; i < late_.size(); ++i)
        if (late_[i]) late_[i]->Update();
    if (removedDuringFrame_) {
        std::erase(behaviours_, nullptr);
        std::erase(late_, nullptr);
        removedDuringFrame_ = false;
    }
    return frameRequested_;
}

}  // namespace spades

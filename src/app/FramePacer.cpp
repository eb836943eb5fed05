#include "app/FramePacer.h"

#include <thread>

namespace spades {

void FramePacer::Wait() {
    next_ += period_;
    const auto now = Clock::now();
    if (next_ < now) {
        next_ = now;  // late: no burst of frames to make up for it
        return;
    }
    std::this_thread::sleep_until(next_);
}

}  // namespace spades

/*
 * Runs queued jobs one at a time on a single thread, with one mutex guarding the queue and both
 * flags. Run adds a job, Loop takes it from the front, and Drain waits until none is queued or
 * running. Destruction raises the stop flag, which ends both Loop's wait and a job's Pause.
 */
#include "platform/Worker.h"

#include <utility>

namespace spades {

Worker::~Worker() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
        if (atExit_ == AtExit::DropWaiting) jobs_.clear();
    }
    queued_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void Worker::Run(Job job) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    queued_.notify_all();
}

bool Worker::Idle() const {
    const std::lock_guard lock(mutex_);
    return NothingLeft();
}

void Worker::Drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return NothingLeft(); });
}

bool Worker::Pause(Micros us) {
    std::unique_lock lock(mutex_);
    return !queued_.wait_for(lock, std::chrono::microseconds(us), [this] { return stop_; });
}

void Worker::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        queued_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // going, and nothing left to finish
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        // Unlocked while the job runs, since Pause and Run take the same mutex.
        lock.unlock();
        job();
        lock.lock();
        running_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace spades

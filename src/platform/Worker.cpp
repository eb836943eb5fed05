#include "platform/Worker.h"

#include <utility>

namespace spades {

Worker::~Worker() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    queued_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void Worker::Run(Job job) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    queued_.notify_one();
}

bool Worker::Idle() const {
    const std::lock_guard lock(mutex_);
    return jobs_.empty() && !running_;
}

void Worker::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        queued_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        lock.unlock();
        job();
        lock.lock();
        running_ = false;
    }
}

}  // namespace spades

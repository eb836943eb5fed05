#pragma once
// A thread of its own for work the frame must not wait for (the coach's hints, the cloud's
// requests): jobs run one after another in the order given, and answer through the reply
// queue. The thread starts with the first job. Destroying the worker lets the running job
// finish and joins the thread, so a job may use its owner's members until then; the jobs still
// waiting are dropped (a hint nobody will see) or run first (a save on its way to the cloud),
// as the owner chose.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/Clock.h"

namespace spades {

class Worker {
  public:
    using Job = std::function<void()>;
    enum class AtExit { DropWaiting, FinishWaiting };

    explicit Worker(AtExit atExit = AtExit::DropWaiting) : atExit_(atExit) {}
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // From the thread that owns the worker.
    void Run(Job job);
    // No job waiting or running: what the jobs given so far had to post is posted.
    bool Idle() const;
    // Waits until Idle().
    void Drain();
    // From a job: waits `us`, cut short when the worker is going; false then.
    bool Pause(Micros us);

  private:
    void Loop();
    bool NothingLeft() const { return jobs_.empty() && !running_; }  // under mutex_

    const AtExit atExit_;
    mutable std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;  // guarded by mutex_, as are the two below
    bool running_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace spades

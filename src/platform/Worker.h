#pragma once
// A thread of its own for work the frame must not wait for (the coach's hints): jobs run one
// after another in the order given, and answer through the reply queue. The thread starts
// with the first job. Destroying the worker lets the running job finish, drops those still
// waiting and joins the thread, so a job may use its owner's members until then.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace spades {

class Worker {
  public:
    using Job = std::function<void()>;

    Worker() = default;
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Both from the thread that owns the worker.
    void Run(Job job);
    // No job waiting or running: what the jobs given so far had to post is posted.
    bool Idle() const;

  private:
    void Loop();

    mutable std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<Job> jobs_;  // guarded by mutex_, as are the two below
    bool running_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace spades

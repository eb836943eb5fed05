#pragma once
// A fixed number of connections shared by the server's threads: a request takes one for its
// work and gives it back when done; while all are out it waits. A slot whose connection broke
// is left empty and opened again by the next taker.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace spades {

template <class Connection>
class Pool {
  public:
    using Open = std::function<std::unique_ptr<Connection>(std::string& problem)>;

    Pool(int size, Open open) : open_(std::move(open)), slots_(static_cast<std::size_t>(size)) {}

    class Lease {
      public:
        Lease(Pool& pool, std::unique_ptr<Connection> c, std::string problem)
            : pool_(pool), c_(std::move(c)), problem_(std::move(problem)) {}
        ~Lease() { pool_.Give(std::move(c_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        explicit operator bool() const { return c_ != nullptr; }
        Connection& operator*() const { return *c_; }
        Connection* operator->() const { return c_.get(); }
        // Why there is no connection.
        const std::string& Problem() const { return problem_; }
        // The connection is broken: the slot is opened again by its next taker.
        void Drop() { c_.reset(); }

      private:
        Pool& pool_;
        std::unique_ptr<Connection> c_;
        std::string problem_;
    };

    Lease Take() {
        std::unique_ptr<Connection> c;
        {
            std::unique_lock lock(mutex_);
            free_.wait(lock, [this] { return !slots_.empty(); });
            c = std::move(slots_.back());
            slots_.pop_back();
        }
        std::string problem;
        if (!c) c = open_(problem);
        return Lease(*this, std::move(c), std::move(problem));
    }

  private:
    void Give(std::unique_ptr<Connection> c) {
        {
            const std::lock_guard lock(mutex_);
            slots_.push_back(std::move(c));
        }
        free_.notify_one();
    }

    Open open_;
    std::mutex mutex_;
    std::condition_variable free_;
    std::vector<std::unique_ptr<Connection>> slots_;  // guarded by mutex_; empty ones not open
};

}  // namespace spades

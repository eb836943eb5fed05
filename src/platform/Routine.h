#pragma once
// Resumable routines: C++20 coroutines that wait on game time.
//
//     Routine Deal(GameController& g) { co_await WaitForSeconds{2.25}; ... }
//     scheduler.Start(Deal(g), &g);
//
// A started routine runs at once up to its first wait, like a function call; after that the
// Scheduler resumes it on the first frame whose game time has reached its wake-up. A wait of 0
// resumes on the next frame. Routines are owned by the Scheduler and can be stopped one by one
// or by owner (the object that started them), which is how a closed screen stops its waits.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "platform/Clock.h"

namespace spades {

class Scheduler;

class Routine {
  public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        std::uint32_t slot = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }

        // Frames come from a small free-list pool: a match starts hundreds of short routines.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

  private:
    friend class Scheduler;
    explicit Routine(Handle h) : handle_(h) {}
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    Handle handle_;
};

// co_await WaitForSeconds{s}: resume once s seconds of game time have passed.
struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace spades

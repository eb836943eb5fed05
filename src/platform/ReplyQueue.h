#pragma once
// The main-thread queue for service replies. A service posts each reply (a closure) from any
// thread; the frame loop delivers them on the main thread, one after another, each to its end
// before the next begins. A frame's turn delivers what was posted before the turn began: a
// reply posted while replies run (a reply that asks again) waits for the next frame, so no
// reply ever runs inside another one or inside the call that asked for it.
//
// Tests make delivery unruly with Disorder: each turn's replies are shuffled, some are held
// back for a later turn and some dropped, all drawn from a generator of the queue's own, so
// one seed gives the same disorder on every run.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/FrameLoop.h"
#include "platform/Random.h"

namespace spades {

struct ReplyDisorder {
    std::uint64_t seed = 1;
    double holdShare = 0;  // chance that a reply waits for a later turn
    double dropShare = 0;  // chance that a reply is lost
};

class ReplyQueue final : public Behaviour {
  public:
    using Reply = std::function<void()>;

    explicit ReplyQueue(FrameLoop& loop);
    ~ReplyQueue() override;  // replies still waiting are dropped unrun
    ReplyQueue(const ReplyQueue&) = delete;
    ReplyQueue& operator=(const ReplyQueue&) = delete;

    // Any thread.
    void Post(Reply reply);
    // Posts reply(value), unless the reply is empty.
    template <class F, class Value>
    void Answer(F reply, Value value) {
        if (!reply) return;
        Post([reply = std::move(reply), value = std::move(value)] { reply(value); });
    }
    std::size_t Pending() const;

    // Main thread. One turn: runs the replies posted before it began and returns how many
    // ran. A call from inside a reply does nothing.
    std::size_t Deliver();
    // The frame loop's turn; asks for another frame while replies wait, so a virtual run
    // does not jump past them.
    void Update() override;

    void SetDisorder(std::optional<ReplyDisorder> disorder);
    std::size_t Dropped() const { return dropped_; }

  private:
    bool Chance(double share);

    FrameLoop& loop_;
    mutable std::mutex mutex_;
    std::vector<Reply> pending_;  // guarded by mutex_
    std::optional<ReplyDisorder> disorder_;
    Random random_;
    std::size_t dropped_ = 0;
    bool delivering_ = false;
};

// Held by whoever asks a service, so a reply that comes after the asker is gone is dropped:
// replies wrapped with Bind do nothing once their target has been destroyed. Checked on the
// main thread, where replies run and askers are destroyed.
class ReplyTarget {
  public:
    ReplyTarget() = default;
    ReplyTarget(const ReplyTarget&) = delete;
    ReplyTarget& operator=(const ReplyTarget&) = delete;

    template <class F>
    auto Bind(F reply) const {
        return [life = std::weak_ptr<const int>(life_), reply = std::move(reply)](auto&&... args) {
            if (!life.expired()) reply(std::forward<decltype(args)>(args)...);
        };
    }

  private:
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

}  // namespace spades

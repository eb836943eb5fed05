#pragma once
// Typed announcements from an owner (the profile owner, for one) to whoever listens for the
// moment: a screen subscribes while its scene lives and keeps the Subscription; destroying
// it unsubscribes, so a screen that is gone is never called.
//
// Everything runs on the interface thread, except PublishLater, which a service may call from
// any thread: the event then reaches the subscribers of that later moment through the reply
// queue, or nobody when the channel is gone by then. A handler may subscribe, unsubscribe (itself
// or others) and publish again while it is being called: a subscription ended during a publish is
// not called after that, and one added during a publish is first called by the next one. A
// Subscription may outlive its channel.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ReplyQueue.h"

namespace spades {

class Subscription {
  public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            cancel_ = std::exchange(other.cancel_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Unsubscribes now.
    void Reset() {
        if (auto cancel = std::exchange(cancel_, {})) cancel();
    }

  private:
    template <class Event>
    friend class EventChannel;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}

    std::function<void()> cancel_;
};

template <class Event>
class EventChannel {
  public:
    using Handler = std::function<void(const Event&)>;

    EventChannel() = default;
    EventChannel(const EventChannel&) = delete;
    EventChannel& operator=(const EventChannel&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        auto slot = std::make_shared<Slot>(Slot{std::move(handler), true});
        slots_->push_back(slot);
        return Subscription([slots = std::weak_ptr<Slots>(slots_), slot] {
            slot->live = false;
            if (const auto list = slots.lock()) std::erase(*list, slot);
        });
    }

    void Publish(const Event& event) const { Publish(*slots_, event); }

    void PublishLater(ReplyQueue& replies, Event event) const {
        replies.Post([slots = std::weak_ptr<Slots>(slots_), event = std::move(event)] {
            if (const auto list = slots.lock()) Publish(*list, event);
        });
    }

  private:
    struct Slot {
        Handler handler;
        bool live;
    };
    using Slots = std::vector<std::shared_ptr<Slot>>;

    static void Publish(const Slots& list, const Event& event) {
        // A copy: handlers may change the list. It also keeps a handler alive while it runs,
        // even when that handler ends its own subscription.
        const Slots slots = list;
        for (const auto& slot : slots)
            if (slot->live) slot->handler(event);
    }

    std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

}  // namespace spades

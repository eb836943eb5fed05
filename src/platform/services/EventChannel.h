#pragma once
// Events a service raises by itself (a push token, a video closed): posted from any thread,
// handed to the one listener on the main thread through the reply queue. An event whose
// channel is gone by the time it is delivered is dropped; a channel without a listener drops
// what it delivers.
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>

#include "platform/ReplyQueue.h"

namespace spades {

template <class... Args>
class EventChannel {
  public:
    using Listener = std::function<void(const Args&...)>;

    explicit EventChannel(ReplyQueue& replies) : replies_(replies) {}

    // Main thread. Replaces the listener; an empty one stops listening.
    void Listen(Listener listener) { *listener_ = std::move(listener); }

    void Post(Args... args) {
        replies_.Post([slot = std::weak_ptr<Listener>(listener_),
                       values = std::make_tuple(std::move(args)...)] {
            if (const auto listener = slot.lock(); listener && *listener)
                std::apply(*listener, values);
        });
    }

  private:
    ReplyQueue& replies_;
    std::shared_ptr<Listener> listener_ = std::make_shared<Listener>();
};

}  // namespace spades

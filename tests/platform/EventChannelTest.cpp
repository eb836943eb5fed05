#include "platform/EventChannel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace spades {
namespace {

struct Scored {
    int points;
};

TEST(EventChannel, EverySubscriberHearsUntilItsSubscriptionGoes) {
    EventChannel<Scored> channel;
    std::vector<std::string> heard;
    Subscription menu = channel.Subscribe(
        [&](const Scored& e) { heard.push_back("menu " + std::to_string(e.points)); });
    {
        Subscription popup = channel.Subscribe(
            [&](const Scored& e) { heard.push_back("popup " + std::to_string(e.points)); });
        channel.Publish({1});
    }
    channel.Publish({2});
    Subscription moved = std::move(menu);
    menu.Reset();  // moved from: ends nothing
    channel.Publish({3});
    moved.Reset();
    channel.Publish({4});
    EXPECT_EQ(heard, (std::vector<std::string>{"menu 1", "popup 1", "menu 2", "menu 3"}));
}

// A handler that closes a screen ends subscriptions, its own among them, in the middle of a
// publish; one that opens a screen adds one.
TEST(EventChannel, HandlersMayEndAndAddSubscriptionsWhileBeingCalled) {
    EventChannel<Scored> channel;
    std::vector<std::string> heard;
    std::unique_ptr<Subscription> first, second, third;
    Subscription added;
    first = std::make_unique<Subscription>(channel.Subscribe([&](const Scored&) {
        heard.push_back("first");
        first.reset();  // itself, while it runs
        third.reset();  // a later one: not called any more
        added = channel.Subscribe([&](const Scored&) { heard.push_back("added"); });
    }));
    second = std::make_unique<Subscription>(channel.Subscribe([&](const Scored& e) {
        heard.push_back("second");
        if (e.points == 1) channel.Publish({2});  // publishing again from inside
    }));
    third = std::make_unique<Subscription>(
        channel.Subscribe([&](const Scored&) { heard.push_back("third"); }));
    channel.Publish({1});
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "second", "added"}));
}

TEST(EventChannel, ASubscriptionMayOutliveItsChannel) {
    Subscription kept;
    int calls = 0;
    {
        EventChannel<Scored> channel;
        kept = channel.Subscribe([&](const Scored&) { ++calls; });
        channel.Publish({1});
    }
    kept.Reset();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace spades

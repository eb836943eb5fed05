#include "platform/Worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace spades {
namespace {

void WaitIdle(const Worker& w) {
    for (int i = 0; i < 5000 && !w.Idle(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(Worker, RunsJobsInOrderOffTheCallingThreadAndIsIdleOnlyWhenDone) {
    Worker w;
    EXPECT_TRUE(w.Idle());
    std::vector<int> order;  // written by the worker alone
    std::atomic<bool> go{false};
    std::thread::id ran;
    w.Run([&] {
        while (!go)
            std::this_thread::yield();
        ran = std::this_thread::get_id();
        order.push_back(1);
    });
    for (int i = 2; i <= 4; ++i)
        w.Run([&order, i] { order.push_back(i); });
    EXPECT_FALSE(w.Idle());  // the first job waits, three more behind it
    go = true;
    WaitIdle(w);
    ASSERT_TRUE(w.Idle());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_NE(ran, std::this_thread::get_id());
}

// Going, it lets the running job end and drops those still waiting.
TEST(Worker, DestroyedItFinishesTheRunningJobAndDropsTheRest) {
    std::atomic<int> started{0}, finished{0};
    {
        Worker w;
        w.Run([&] {
            ++started;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++finished;
        });
        while (started == 0)
            std::this_thread::yield();
        for (int i = 0; i < 5; ++i)
            w.Run([&] { ++started; });
    }
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    Worker unused;  // never started a thread: nothing to join
}

}  // namespace
}  // namespace spades

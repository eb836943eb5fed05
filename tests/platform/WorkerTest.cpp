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

// Going, it lets the running job end, then drops the jobs still waiting or runs them first,
// as it was told.
TEST(Worker, DestroyedItFinishesTheRunningJobThenDropsOrRunsTheRest) {
    struct Case {
        Worker::AtExit atExit;
        int started;
    };
    for (const Case c :
         {Case{Worker::AtExit::DropWaiting, 1}, {Worker::AtExit::FinishWaiting, 6}}) {
        std::atomic<int> started{0}, finished{0};
        {
            Worker w(c.atExit);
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
        EXPECT_EQ(started, c.started);
        EXPECT_EQ(finished, 1);
    }
    Worker unused;  // never started a thread: nothing to join
}

TEST(Worker, DrainWaitsForEveryJobGiven) {
    Worker w;
    w.Drain();  // nothing given: at once
    std::atomic<int> done{0};
    for (int i = 0; i < 3; ++i)
        w.Run([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ++done;
        });
    w.Drain();
    EXPECT_EQ(done, 3);
    EXPECT_TRUE(w.Idle());
}

// A job's pause runs its time while the worker stays, and ends at once when it goes.
TEST(Worker, APauseIsCutShortWhenTheWorkerGoes) {
    std::atomic<int> pauses{0};
    std::atomic<bool> whole{false}, cut{true};
    const auto start = std::chrono::steady_clock::now();
    {
        Worker w(Worker::AtExit::FinishWaiting);
        w.Run([&] { whole = w.Pause(1000); });
        w.Drain();
        w.Run([&] {
            ++pauses;
            cut = !w.Pause(SecondsToMicros(60));
        });
        while (pauses == 0)
            std::this_thread::yield();
    }
    EXPECT_TRUE(whole);
    EXPECT_TRUE(cut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

}  // namespace
}  // namespace spades

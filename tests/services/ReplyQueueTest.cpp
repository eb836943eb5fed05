/*
 * Exercises a queue that holds posted replies until a delivery turn runs them, called directly or
 * by the frame loop. A turn takes the replies waiting when it begins; those posted meanwhile go to
 * a later turn, and a nested delivery does nothing. Posting may come from several threads, while
 * the replies run on the thread that delivers. A seeded disorder mode can shuffle, hold back or
 * drop replies, and the tests check that none is run twice or goes missing uncounted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

#include "platform/ReplyQueue.h"

namespace spades {
namespace {

struct ReplyWorld {
    VirtualClock clock;
    FrameLoop loop{clock};
    ReplyQueue queue{loop};
    std::vector<int> ran;

    // Each reply records its own number, so `ran` shows the order of running against the order of
    // posting.
    void PostNumbers(int count) {
        for (int i = 0; i < count; ++i)
            queue.Post([this, i] { ran.push_back(i); });
    }
};

TEST(ReplyQueue, RepliesWaitForTheTurnAndRunInPostingOrder) {
    ReplyWorld w;
    w.PostNumbers(5);
    EXPECT_TRUE(w.ran.empty());
    EXPECT_EQ(w.queue.Pending(), 5u);
    EXPECT_EQ(w.queue.Deliver(), 5u);
    EXPECT_EQ(w.ran, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(w.queue.Deliver(), 0u);
}

TEST(ReplyQueue, AReplyPostedWhileRepliesRunWaitsForTheNextTurn) {
    ReplyWorld w;
    std::vector<std::string> log;
    w.queue.Post([&] {
        log.push_back("first");
        w.queue.Post([&] { log.push_back("asked again"); });
        // Nothing runs inside a reply, not even what was already waiting.
        EXPECT_EQ(w.queue.Deliver(), 0u);
        log.push_back("first ends");
    });
    w.queue.Post([&] { log.push_back("second"); });
    // Two, not three: the reply posted from inside the first one isn't part of this turn.
    EXPECT_EQ(w.queue.Deliver(), 2u);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first ends", "second"}));
    EXPECT_EQ(w.queue.Deliver(), 1u);
    EXPECT_EQ(log.back(), "asked again");
}

TEST(ReplyQueue, TheFrameLoopDeliversAndAsksForAnotherFrameWhileRepliesWait) {
    ReplyWorld w;
    w.queue.Post([&] { w.queue.Post([&] { w.ran.push_back(2); }); });
    EXPECT_TRUE(w.loop.Frame());  // the follow-up waits: the same moment gets another frame
    EXPECT_TRUE(w.ran.empty());
    EXPECT_FALSE(w.loop.Frame());
    EXPECT_EQ(w.ran, std::vector<int>{2});
}

TEST(ReplyQueue, PostsFromManyThreadsAreEachDeliveredOnceInTheirThreadsOrder) {
    ReplyWorld w;
    constexpr int kThreads = 4, kEach = 2000;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // `seen` needs no lock, because its vectors are filled by the replies, which run only
            // on the main thread.
            for (int i = 0; i < kEach; ++i)
                w.queue.Post([&seen, t, i] { seen[static_cast<std::size_t>(t)].push_back(i); });
        });
    // The main thread delivers while the others still post.
    std::size_t delivered = 0;
    while (delivered < kThreads * kEach) {
        delivered += w.queue.Deliver();
        if (delivered == 0) std::this_thread::yield();
    }
    for (auto& th : threads)
        th.join();
    std::vector<int> expected(kEach);
    std::iota(expected.begin(), expected.end(), 0);
    // Each thread's numbers must come in order, but how the threads interleave is left open.
    for (const auto& s : seen)
        EXPECT_EQ(s, expected);
    EXPECT_EQ(w.queue.Pending(), 0u);
}

TEST(ReplyQueue, DisorderShufflesTheSameWayForTheSameSeed) {
    // Every call builds a fresh queue, so the seed is the only thing that can change the order.
    const auto order = [](std::uint64_t seed) {
        ReplyWorld w;
        w.queue.SetDisorder(ReplyDisorder{seed});
        w.PostNumbers(12);
        w.queue.Deliver();
        return w.ran;
    };
    const std::vector<int> a = order(7);
    EXPECT_EQ(order(7), a);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(12);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(sorted, all);  // every reply once
    EXPECT_NE(a, all);
    EXPECT_NE(order(8), a);
}

TEST(ReplyQueue, HeldRepliesComeOnALaterTurnAndDroppedOnesNever) {
    struct Case {
        double hold, drop;
    };
    // Holding alone, dropping alone, both together, and everything dropped.
    for (const Case c : {Case{0.5, 0}, Case{0, 0.5}, Case{0.3, 0.3}, Case{0, 1}}) {
        SCOPED_TRACE(testing::Message() << "hold " << c.hold << " drop " << c.drop);
        ReplyWorld w;
        w.queue.SetDisorder(ReplyDisorder{3, c.hold, c.drop});
        constexpr int kCount = 1000;
        w.PostNumbers(kCount);
        const std::size_t first = w.queue.Deliver();
        int turns = 1;
        // The limit on turns ends the test with a failure rather than a hang if held replies never
        // drain.
        while (w.queue.Pending() > 0 && turns < 1000) {
            w.queue.Deliver();
            ++turns;
        }
        EXPECT_EQ(w.queue.Pending(), 0u);
        // Every reply must be accounted for, either run or counted as dropped.
        EXPECT_EQ(w.ran.size() + w.queue.Dropped(), static_cast<std::size_t>(kCount));
        std::vector<int> sorted = w.ran;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());  // none twice
        if (c.hold > 0) {
            EXPECT_GT(turns, 1);
        }
        if (c.drop == 1) {
            EXPECT_TRUE(w.ran.empty());
        }
        // The first turn runs what is neither dropped nor held. With 0.3 for both, that is 1000 ×
        // 0.7 × 0.7 = 490, give or take 60.
        const double expectedFirst = kCount * (1 - c.drop) * (1 - c.hold);
        EXPECT_NEAR(static_cast<double>(first), expectedFirst, kCount * 0.06);
    }
}

TEST(ReplyQueue, RepliesLeftWhenTheQueueGoesAreDestroyedUnrun) {
    auto token = std::make_shared<int>(0);
    bool ran = false;
    {
        ReplyWorld w;
        w.queue.Post([token, &ran] { ran = true; });
        // One owner is the test and the other is the waiting reply. The count falling back to 1
        // shows that the queue destroyed the reply without running it.
        EXPECT_EQ(token.use_count(), 2);
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
}  // namespace spades

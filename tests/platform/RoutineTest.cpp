/*
 * Drives coroutine routines and per-frame behaviours on a virtual clock, so that times can be
 * checked exactly and without real waiting. A routine runs to its first wait when started; after
 * that, frames of the loop resume it once game time has reached its wake-up time. Advance goes
 * through AdvanceVirtual, while tests that need one frame of a chosen length move the clock and
 * call Frame themselves. The routines write to locals of the test, which must outlive them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FrameLoop.h"

namespace spades {
namespace {

// The clock is declared first because members are built in order and the loop is constructed from
// it.
struct Loop {
    VirtualClock clock;
    FrameLoop loop{clock};
    void Advance(double s) { AdvanceVirtual(loop, clock, SecondsToMicros(s)); }
};

// Logs the game time after each wait. The list is taken by value so that it lives in the
// coroutine; a reference to the caller's temporary would dangle after the first wait. log and loop
// are references and must stay alive.
Routine Steps(std::vector<double>& log, FrameLoop& loop, std::vector<double> waits) {
    for (double w : waits) {
        co_await WaitForSeconds{w};
        log.push_back(loop.TimeSeconds());
    }
}

TEST(Routine, RunsToFirstWaitAtOnceAndResumesExactlyOnTime) {
    Loop l;
    std::vector<double> log;
    bool started = false;
    // Kept in a named variable, as the captures live in the lambda object and not in the
    // coroutine. Calling a temporary lambda would leave them dangling at the first resume.
    auto body = [&]() -> Routine {
        started = true;
        co_await WaitForSeconds{2.25};
        for (int i = 0; i < 32; ++i)
            co_await WaitForSeconds{0.13};
        log.push_back(l.loop.TimeSeconds());
    };
    l.loop.Routines().Start(body());
    EXPECT_TRUE(started);
    // The waits add up to 6.41 s; this stops one microsecond short, and the next step covers it.
    l.Advance(2.25 + 32 * 0.13 - 0.000001);
    EXPECT_TRUE(log.empty());
    l.Advance(0.000001);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(l.loop.Time(), SecondsToMicros(2.25) + 32 * SecondsToMicros(0.13));
}

TEST(Routine, ZeroWaitResumesOnTheNextFrameNotTheSame) {
    Loop l;
    std::vector<double> log;
    l.loop.Routines().Start(Steps(log, l.loop, {0, 0}));
    EXPECT_TRUE(log.empty());
    l.loop.Frame();
    EXPECT_EQ(log.size(), 1u);
    l.loop.Frame();
    EXPECT_EQ(log.size(), 2u);
}

TEST(Routine, EqualWakeUpsResumeInTheOrderTheyStartedWaiting) {
    Loop l;
    std::vector<int> order;
    auto waiter = [&](int id, double s) -> Routine {
        co_await WaitForSeconds{s};
        order.push_back(id);
    };
    l.loop.Routines().Start(waiter(1, 1.0));
    l.loop.Routines().Start(waiter(2, 0.5));
    l.loop.Routines().Start(waiter(3, 1.0));
    l.Advance(1.0);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
}

TEST(Routine, StopByIdAndByOwnerEndsWaitsWithoutResuming) {
    Loop l;
    int resumed = 0;
    // Only the addresses matter: they serve as keys for a group of routines.
    int ownerA = 0, ownerB = 0;
    auto waiter = [&]() -> Routine {
        co_await WaitForSeconds{1.0};
        ++resumed;
    };
    Scheduler& s = l.loop.Routines();
    const RoutineId first = s.Start(waiter(), &ownerA);
    s.Start(waiter(), &ownerA);
    s.Start(waiter(), &ownerB);
    EXPECT_TRUE(s.IsRunning(first));
    s.Stop(first);
    EXPECT_FALSE(s.IsRunning(first));
    s.StopAll(&ownerA);
    l.Advance(2.0);
    // Three were started: one is stopped by its id, one through ownerA, and the one of ownerB runs
    // to its end.
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(s.Running(), 0u);
}

TEST(Routine, ARoutineMayStopItselfAndItsOwnerGroup) {
    Loop l;
    int owner = 0, after = 0;
    auto self = [&]() -> Routine {
        co_await WaitForSeconds{0.5};
        // The call returns into the routine it has just stopped, so the code runs on to the next
        // wait and must not come back from it.
        l.loop.Routines().StopAll(&owner);  // includes this very routine
        co_await WaitForSeconds{0.5};
        ++after;
    };
    l.loop.Routines().Start(self(), &owner);
    l.Advance(2.0);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(l.loop.Routines().Running(), 0u);
}

TEST(Routine, TimeScaleZeroStopsRoutinesAndHalfSlowsThem) {
    Loop l;
    std::vector<double> log;
    l.loop.Routines().Start(Steps(log, l.loop, {1.0}));
    l.loop.timeScale = 0.0f;
    l.clock.Advance(SecondsToMicros(5));
    l.loop.Frame();
    EXPECT_TRUE(log.empty());
    l.loop.timeScale = 0.5f;
    // At half speed 1.999 s of clock time is 0.9995 s of game time, just short of the wait; the
    // next millisecond completes it.
    l.clock.Advance(SecondsToMicros(1.999));
    l.loop.Frame();
    EXPECT_TRUE(log.empty());
    l.clock.Advance(SecondsToMicros(0.001));
    l.loop.Frame();
    EXPECT_EQ(log.size(), 1u);
}

TEST(Routine, RealFrameStepsOvershootLikeAFrameLoopDoes) {
    // 1/60 s frames: a 0.13 s wait ends on the first frame at or past it.
    Loop l;
    std::vector<double> log;
    l.loop.Routines().Start(Steps(log, l.loop, {0.13}));
    int frames = 0;
    while (log.empty()) {
        // Seven of these make 116669 microseconds, short of 130000; the eighth makes 133336.
        l.clock.Advance(16667);
        l.loop.Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 8);  // 7 frames = 0.1167 s, 8 = 0.1333 s
}

struct Counter : Behaviour {
    int calls = 0;
    FrameLoop* loop = nullptr;
    bool removeSelf = false;
    void Update() override {
        ++calls;
        // Called from inside the loop's own walk over its behaviours, which has to survive the
        // list changing.
        if (removeSelf) loop->Remove(this);
    }
};

TEST(FrameLoop, EveryBehaviourGetsOneCallPerFrameAndMayRemoveItself) {
    Loop l;
    Counter a, b;
    b.loop = &l.loop;
    b.removeSelf = true;
    l.loop.Add(&a);
    l.loop.Add(&b);
    l.loop.Frame();
    l.loop.Frame();
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 1);
}

// A late behaviour sees the frame after every other one, even those added after it, and goes
// when removed like any other.
TEST(FrameLoop, LateBehavioursRunAfterEveryOther) {
    struct Named : Behaviour {
        std::string* log = nullptr;
        char name = 0;
        void Update() override { *log += name; }
    };
    Loop l;
    std::string log;
    Named late, a, b;
    late.log = a.log = b.log = &log;
    late.name = 'L';
    a.name = 'a';
    b.name = 'b';
    // Added first on purpose, so that running last cannot come from the order of adding.
    l.loop.AddLate(&late);
    l.loop.Add(&a);
    l.loop.Add(&b);
    l.loop.Frame();
    EXPECT_EQ(log, "abL");
    l.loop.Remove(&late);
    l.loop.Frame();
    EXPECT_EQ(log, "abLab");
}

TEST(FrameLoop, VirtualRunReportsStallAndDone) {
    Loop l;
    std::vector<double> log;
    l.loop.Routines().Start(Steps(log, l.loop, {3.0}));
    EXPECT_EQ(RunVirtual(
                  l.loop, l.clock, [&] { return !log.empty(); }, SecondsToMicros(10)),
              RunResult::Done);
    EXPECT_EQ(l.loop.Time(), SecondsToMicros(3.0));
    // The routine has ended and the condition never holds, so there is nothing left that could
    // wake up.
    EXPECT_EQ(RunVirtual(
                  l.loop, l.clock, [] { return false; }, SecondsToMicros(10)),
              RunResult::Stalled);
}

}  // namespace
}  // namespace spades

/*
 * Checks a spinner, a drifting cloud, a flying currency icon and a skeleton animation state
 * against exact numbers, mostly frame by frame on a virtual clock. A test builds a world with its
 * own clock, frame loop and seeded random source, attaches a behaviour to a bare node, sets its
 * fields and then steps frames. Results are read from the node and from the behaviour's own
 * fields. No real time passes, so a test decides how much time a frame covers, and a spin of
 * hundreds of frames needs none.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "ui/CloudyMove.h"
#include "ui/CurrencyMoving.h"
#include "ui/SkeletonStateAnimation.h"
#include "ui/Spinner.h"
#include "platform/SceneManager.h"

namespace spades {
namespace {

struct LoopWorld {
    VirtualClock clock;
    FrameLoop loop{clock};
    Random random{3};

    // Moves the clock before running the loop, so the frame already sees the new time. With the
    // default of 0 a frame runs without time passing, which suits what counts frames rather than
    // seconds.
    void Frame(double seconds = 0) {
        clock.Advance(SecondsToMicros(seconds));
        loop.Frame();
    }
};

// The 720 keeps the dividend positive when the angle wraps past 360: from 350 to 10 it is
// fmod(380, 360), a turn of 20.
float TurnedBy(float before, float after) {
    return std::fmod(after - before + 720.0f, 360.0f);
}

TEST(Spinner, StopsExactlyOnTheTargetSegmentOnce) {
    struct Case {
        int target;
        float startAngle;
    };
    for (const Case c : {Case{0, 0}, Case{7, 0}, Case{3, 200}, Case{5, 359}}) {
        SCOPED_TRACE(c.target);
        LoopWorld w;
        Node wheel("Wheel");
        wheel.rotation = c.startAngle;
        Spinner spinner(w.loop, wheel);
        int stops = 0;
        spinner.onStopped = [&] { ++stops; };
        spinner.BeginRotate(c.target);
        EXPECT_EQ(spinner.rotationSpeed, Spinner::kStartSpeed);
        EXPECT_EQ(spinner.targetAngle, 45.0f * static_cast<float>(c.target));
        int frames = 0, creepFrom = 0;
        // The 2000 frames only bound a spin that never ends; the check after the loop then fails
        // instead of the test hanging.
        while (spinner.spin && frames < 2000) {
            const float before = wheel.rotation;
            w.Frame();
            ++frames;
            // The stopping frame lands on the target exactly, so its turn may be shorter than a
            // creep step and is left out of the check below.
            if (!spinner.spin) break;
            if (!creepFrom && spinner.rotationSpeed == Spinner::kCreepSpeed) creepFrom = frames;
            if (creepFrom && frames > creepFrom) {
                // The creep speed is slowed once more before each turn.
                EXPECT_NEAR(TurnedBy(before, wheel.rotation), 2.0f * Spinner::kSlowdown, 1e-3)
                    << frames;
            }
        }
        EXPECT_FALSE(spinner.spin);
        EXPECT_EQ(wheel.rotation, 45.0f * static_cast<float>(c.target));
        EXPECT_EQ(spinner.rotationSpeed, 0);
        EXPECT_EQ(stops, 1);
        // 5000 slowed by 2.5% a frame reaches 2 degrees a frame after about 310 frames; then
        // at most one more turn at just under 2 degrees a frame.
        EXPECT_GE(creepFrom, 305);
        EXPECT_LE(creepFrom, 315);
        // A creep step is 2 * 0.975 = 1.95 degrees, so a full turn takes 360 / 1.95, about 185
        // frames, and one more is allowed.
        EXPECT_LE(frames, creepFrom + 186);
        for (int i = 0; i < 10; ++i)
            w.Frame();
        EXPECT_EQ(wheel.rotation, 45.0f * static_cast<float>(c.target));
        EXPECT_EQ(stops, 1);
    }
}

TEST(Spinner, TurnsPerDrawnFrameEvenWithGameTimeStopped) {
    LoopWorld w;
    w.loop.timeScale = 0;
    Node wheel("Wheel");
    Spinner spinner(w.loop, wheel);
    spinner.BeginRotate(2);
    w.Frame();
    // One slowed step is 4875 degrees, which is 13 whole turns and 195 degrees.
    EXPECT_NEAR(wheel.rotation, std::fmod(5000.0f * 0.975f, 360.0f), 1e-2);
}

TEST(CloudyMove, DriftsLeftAndComesBackAtTheRightEdge) {
    LoopWorld w;
    Node cloud("Cloud");
    cloud.position = {0, 100};
    CloudyMove move(w.loop, cloud, w.random);
    move.lerpSpeed = 5;
    // From 0 the cloud covers 250 a second at a lerpSpeed of 5, so six half-second frames bring it
    // to -750 exactly.
    for (int i = 0; i < 6; ++i)
        w.Frame(0.5);
    EXPECT_EQ(cloud.position, (Vec2{-750, 100}));  // not yet past the edge
    w.Frame(0.5);
    EXPECT_EQ(cloud.position, (Vec2{750, 100}));
    EXPECT_EQ(move.startPos, (Vec2{750, 100}));
    EXPECT_EQ(move.clamped, 0);
    EXPECT_GE(move.lerpSpeed, 5);
    EXPECT_LE(move.lerpSpeed, 8);
    const float crossing = move.lerpSpeed;
    w.Frame(0.5);
    // A crossing from the right edge spans 2000 units: with 5 seconds drawn, half a second moves
    // the cloud 200, to 550.
    EXPECT_NEAR(cloud.position.x, 750 - 2000 * 0.5f / crossing, 1e-3);
}

TEST(CloudyMove, FollowsScaledGameTime) {
    LoopWorld w;
    w.loop.timeScale = 0.5f;
    Node cloud("Cloud");
    CloudyMove move(w.loop, cloud, w.random);
    move.lerpSpeed = 5;
    w.Frame(2.0);  // one second of game time
    EXPECT_NEAR(cloud.position.x, -250, 1e-3);
}

TEST(CloudyMove, CrossingTimesAreWholeSecondsFrom5To8) {
    LoopWorld w;
    Node cloud("Cloud");
    std::set<float> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(CloudyMove(w.loop, cloud, w.random).lerpSpeed);
    EXPECT_EQ(seen, (std::set<float>{5, 6, 7, 8}));
}

struct CurrencyWorld : LoopWorld {
    SceneManager scenes{loop};  // first behaviour: tweens step before the icon looks
    Node origin{"Origin"}, target{"Purse"}, icon{"Coin"};
    CurrencyMoving mover{loop, scenes, random, icon};

    // Hides the icon and runs a frame, so that a test's SetActive(true) is a fresh showing.
    CurrencyWorld() {
        mover.target = &target;
        mover.originTransform = &origin;
        icon.SetActive(false);
        Frame();
    }
};

TEST(CurrencyMoving, HidesOnItsFirstFrameWhenTheOriginIsAtTheTarget) {
    CurrencyWorld w;
    w.origin.position = {10, 10};
    w.target.position = {10.1f, 10.1f};
    w.icon.position = {300, 300};
    w.icon.SetActive(true);
    w.Frame();
    EXPECT_FALSE(w.icon.active());
    EXPECT_EQ(w.icon.position, w.origin.position);
    EXPECT_EQ(w.scenes.RunningTweens(), 0u);
}

TEST(CurrencyMoving, FliesFromTheOriginToTheTargetEachTimeItIsShown) {
    CurrencyWorld w;
    w.target.position = {100, 50};
    for (int flight = 0; flight < 2; ++flight) {
        SCOPED_TRACE(flight);
        // Parked far from both ends, so finding the icon at the origin after a frame of no time
        // proves that showing it placed it there.
        w.icon.position = {-400, -400};
        w.icon.SetActive(true);
        w.Frame();
        EXPECT_EQ(w.icon.position, w.origin.position);
        EXPECT_EQ(w.scenes.RunningTweens(), 1u);
        double elapsed = 0;
        while (w.icon.active() && elapsed < 5) {
            w.Frame(0.05);
            elapsed += 0.05;
        }
        EXPECT_FALSE(w.icon.active());
        EXPECT_GE(elapsed, 1.0);  // the shortest flight is 1 s
        EXPECT_LE(elapsed, 3.0 + 1e-6);
        EXPECT_NEAR(w.icon.position.x, 100, 0.2);
        EXPECT_NEAR(w.icon.position.y, 50, 0.2);
    }
}

TEST(SkeletonStateAnimation, EnteringTheStateStartsItsLoop) {
    Node mascot("Mascot");
    SkeletonStateAnimation state(mascot);
    state.animationName = "idle";
    state.OnStateEnter();
    EXPECT_EQ(mascot.effect.name, "idle");
    EXPECT_TRUE(mascot.effect.loop);
    EXPECT_TRUE(mascot.effect.playing);
    state.animationName = "cheer";
    state.OnStateEnter();
    EXPECT_EQ(mascot.effect.name, "cheer");
    // Setting a new name starts nothing by itself: the two plays come from the two entries.
    EXPECT_EQ(mascot.effect.plays, 2);
}

}  // namespace
}  // namespace spades

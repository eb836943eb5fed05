// The rewarded video a player has today: the game's own sponsored video, loaded after a short
// wait, shown on a panel the client draws, and reported as an ad network would; its waits are
// game time, so they follow the frame loop's clock.
#include "platform/services/SponsoredVideo.h"

#include <gtest/gtest.h>

#include "platform/LogCapture.h"

namespace spades {
namespace {

using namespace std::chrono_literals;

// Members initialise in the order they are declared, so the clock, loop, queue and generator must
// stay above the video built from them. The subscriptions come last: their handlers write to the
// two vectors, and being destroyed first they end before the vectors and the video do.
struct VideoWorld {
    explicit VideoWorld(SponsoredVideoSettings settings, std::uint64_t seed = 7)
        : random(seed), video(replies, loop, random, settings) {}

    // The clock moves before the frame runs, so the frame sees the new time; 1499ms becomes
    // 1,499,000 microseconds. Deliver then hands over what is still queued, so events and panels
    // can be read as soon as this returns.
    void FrameAfter(std::chrono::milliseconds dt) {
        frameClock.Advance(std::chrono::duration_cast<std::chrono::microseconds>(dt).count());
        loop.Frame();
        replies.Deliver();
    }
    // Loads one video to its end; true when it loaded.
    bool LoadOne() {
        // Old events must go first because the comparison below is with the whole list: one Loaded
        // and nothing else. The 1500ms step fits the 1.5 second wait every world here is given;
        // with a longer wait this would return false.
        events.clear();
        video.Load("sponsored");
        FrameAfter(1500ms);
        return events == std::vector<VideoEvent>{VideoEvent::Loaded};
    }

    VirtualClock frameClock;
    FrameLoop loop{frameClock};
    ReplyQueue replies{loop};
    Random random;
    SponsoredVideo video;
    std::vector<VideoEvent> events;
    std::vector<double> panels;
    Subscription heard = video.Subscribe([this](VideoEvent e) { events.push_back(e); });
    Subscription shown =
        video.SubscribeShown([this](const SponsoredVideoShown& s) { panels.push_back(s.seconds); });
};

const SponsoredVideoSettings kNeverFails{1.5, 0, 15};

TEST(SponsoredVideo, ALoadEndsAfterItsWaitAndAVideoRunToItsEndIsRewarded) {
    VideoWorld w(kNeverFails);
    w.video.Load("sponsored");
    w.video.Load("sponsored");  // one load at a time
    // The wait is split at its last millisecond: 1499ms leaves the load unfinished and 1ms more
    // ends it. The second Load must neither restart the wait nor add a second Loaded.
    w.FrameAfter(1499ms);
    EXPECT_FALSE(w.video.IsLoaded());
    EXPECT_TRUE(w.events.empty());
    w.FrameAfter(1ms);
    EXPECT_TRUE(w.video.IsLoaded());
    EXPECT_EQ(w.events, std::vector<VideoEvent>{VideoEvent::Loaded});

    w.events.clear();
    w.video.Show();
    // Delivering without a frame leaves the clock where it is, so all 15 seconds are still to run.
    w.replies.Deliver();
    EXPECT_FALSE(w.video.IsLoaded());
    EXPECT_EQ(w.events, std::vector<VideoEvent>{VideoEvent::Opened});
    EXPECT_EQ(w.panels, std::vector<double>{15});
    EXPECT_DOUBLE_EQ(w.video.SecondsLeft(), 15);
    w.video.Load("sponsored");  // a video is showing: nothing
    // Fifteen seconds would also be ample for the 1.5 second load just asked for, so a load
    // wrongly begun would add a Loaded to the list compared below.
    w.FrameAfter(15s);
    EXPECT_EQ(w.video.SecondsLeft(), 0);
    w.video.PanelClosed();
    w.replies.Deliver();
    EXPECT_EQ(w.events, (std::vector<VideoEvent>{VideoEvent::Opened, VideoEvent::Rewarded,
                                                 VideoEvent::Closed}));
    EXPECT_TRUE(w.LoadOne());  // the next one loads once asked
}

TEST(SponsoredVideo, AVideoClosedEarlyIsOnlyClosedAndNothingShowsWithoutAVideo) {
    VideoWorld w(kNeverFails);
    w.video.Show();  // nothing loaded
    w.replies.Deliver();
    EXPECT_TRUE(w.events.empty());
    EXPECT_TRUE(w.panels.empty());
    ASSERT_TRUE(w.LoadOne());
    w.events.clear();
    w.video.Show();
    // 15 - 14.9 leaves a tenth of a second, too much for a reward.
    w.FrameAfter(14900ms);
    EXPECT_NEAR(w.video.SecondsLeft(), 0.1, 1e-9);
    w.video.PanelClosed();
    w.replies.Deliver();
    EXPECT_EQ(w.events, (std::vector<VideoEvent>{VideoEvent::Opened, VideoEvent::Closed}));
    test::LogCapture log;
    w.video.PanelClosed();  // the panel closed twice
    w.replies.Deliver();
    // The count stays at the Opened and Closed from before; the repeated close leaves one log line
    // instead of an event.
    EXPECT_EQ(w.events.size(), 2u);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(SponsoredVideo, TheShareOfFailedLoadsIsDrawnFromTheGeneratorItIsGiven) {
    // Each call builds its own world, so its 400 results depend on the share and the seed alone.
    const auto outcomes = [](double share, std::uint64_t seed) {
        VideoWorld w({1.5, share, 15}, seed);
        std::vector<bool> loaded;
        for (int i = 0; i < 400; ++i) {
            loaded.push_back(w.LoadOne());
            // A loaded video is shown and closed before the next round, so that every round starts
            // with none loaded or showing.
            if (loaded.back()) {
                w.video.Show();
                w.video.PanelClosed();
                w.replies.Deliver();
            }
        }
        return loaded;
    };
    const auto count = [](const std::vector<bool>& v) {
        return std::count(v.begin(), v.end(), true);
    };
    EXPECT_EQ(count(outcomes(0, 1)), 400);
    EXPECT_EQ(count(outcomes(1, 1)), 0);
    const auto some = outcomes(0.25, 3);
    // The spread of 400 draws at 0.25 is about 8.7, so a margin of 40 either way is wide.
    EXPECT_GT(count(some), 260);  // 300 expected
    EXPECT_LT(count(some), 340);
    EXPECT_EQ(outcomes(0.25, 3), some);
    EXPECT_NE(outcomes(0.25, 4), some);
}

TEST(SponsoredVideo, SettingsOutOfTheirRangesAreRefusedAndKeepTheirDefaults) {
    const SponsoredVideoSettings defaults;
    const Settings file(ParseJson(R"({"nilBonus": 200, "sponsoredVideo": {"loadSeconds": 4,
                                      "failShare": 3, "videoSeconds": "long"}})"),
                        "settings.json");
    test::LogCapture log;
    const SponsoredVideoSettings s = ReadSponsoredVideoSettings(file);
    EXPECT_EQ(s.loadSeconds, 4);
    EXPECT_EQ(s.failShare, defaults.failShare);
    EXPECT_EQ(s.videoSeconds, defaults.videoSeconds);
    EXPECT_EQ(log.Lines().size(), 2u);  // one for each refused value
    // Settings without the section: every default, one line.
    const SponsoredVideoSettings none =
        ReadSponsoredVideoSettings(Settings(ParseJson(R"({"nilBonus": 200})"), "settings.json"));
    EXPECT_EQ(none.loadSeconds, defaults.loadSeconds);
    EXPECT_EQ(none.failShare, defaults.failShare);
    EXPECT_EQ(none.videoSeconds, defaults.videoSeconds);
    // The capture is still the first one, so this is a running total: two refused values and one
    // missing section.
    EXPECT_EQ(log.Lines().size(), 3u);
}

}  // namespace
}  // namespace spades

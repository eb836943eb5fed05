// The sponsored video's full-screen panel over a scene, driven as a player would: it comes up
// when a video starts, counts down on game time, and a video closed before its end (by the
// close button or the back key) grants nothing, while one closed after it grants its bonus.
#include "ui/SponsoredVideoPanel.h"

#include <gtest/gtest.h>

#include "platform/ReplyQueue.h"
#include "services/AdsManager.h"
#include "ui/NodeKit.h"

namespace spades {
namespace {

struct VideoPanelWorld {
    VideoPanelWorld() {
        scenes.Register("Menu", [this](Scene& s) {
            // Something the panel must cover, and the scene's own use of the back key.
            AddButton(s.Root(), "UnderButton", "UNDER", {0, 0}, {200, 60}, [this] { ++under; });
            s.Own<BackKeyHandle>(backKeys.SetDefault([this] { ++sceneBack; }));
        });
        scenes.LoadScene("Menu");
        Advance(0);
    }

    void Advance(double seconds) { AdvanceVirtual(loop, clock, SecondsToMicros(seconds)); }
    // A loaded video shown for the ticket, its panel up.
    void ShowVideo() {
        Advance(1);  // the load
        ASSERT_TRUE(ads.ShowFor(AdBonus::Ticket));
        Advance(0);
        ASSERT_TRUE(panel.Shown());
    }
    void Tap(std::string_view name) {
        scenes.Tap(scenes.Find(name)->WorldPosition());
        Advance(0);
    }
    std::string Countdown() const { return panel.countdownText->Text(); }

    VirtualClock clock;
    FrameLoop loop{clock};
    SceneManager scenes{loop};
    ReplyQueue replies{loop};
    BackKeyStack backKeys{loop, scenes};
    Random random{3};
    SponsoredVideo video{replies, loop, random, {1, 0, 15}};
    SponsoredVideoPanel panel{scenes, loop, backKeys, video};
    AdsManager ads{video, "app", "unit"};
    int tickets = 0, under = 0, sceneBack = 0;
    Subscription granted = ads.OnGranted(AdBonus::Ticket, [this] { ++tickets; });
};

TEST(SponsoredVideoPanel, CountsDownOnGameTimeAndAVideoWatchedToItsEndGrantsOnClose) {
    VideoPanelWorld w;
    EXPECT_FALSE(w.panel.Shown());
    w.ShowVideo();
    EXPECT_EQ(w.Countdown(), "Reward in 15");
    EXPECT_EQ(w.panel.progressBar->fillAmount, 0.0f);
    w.Advance(0.5);
    EXPECT_EQ(w.Countdown(), "Reward in 15");
    w.Advance(0.5);
    EXPECT_EQ(w.Countdown(), "Reward in 14");
    w.loop.timeScale = 4;  // a sped-up session runs the video as fast
    w.Advance(13.0 / 4);
    EXPECT_EQ(w.Countdown(), "Reward in 1");
    EXPECT_NEAR(w.panel.progressBar->fillAmount, 14.0 / 15, 1e-6);
    w.Advance(1.0 / 4);
    EXPECT_EQ(w.Countdown(), "Reward earned!\nClose to collect it.");
    EXPECT_EQ(w.panel.progressBar->fillAmount, 1.0f);
    EXPECT_EQ(w.tickets, 0);  // granted when closed, not before
    w.Tap("VideoCloseButton");
    EXPECT_FALSE(w.panel.Shown());
    EXPECT_EQ(w.tickets, 1);
    EXPECT_EQ(w.backKeys.Depth(), 0u);
    w.Advance(1);
    EXPECT_TRUE(w.ads.IsLoaded());  // the next one has loaded
}

TEST(SponsoredVideoPanel, ClosedBeforeItsEndByItsButtonOrTheBackKeyItGrantsNothing) {
    for (const bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "close button");
        VideoPanelWorld w;
        w.ShowVideo();
        w.Tap("UnderButton");  // covered by the panel
        EXPECT_EQ(w.under, 0);
        w.Advance(14.9);
        EXPECT_EQ(w.Countdown(), "Reward in 1");
        if (backKey) {
            w.scenes.PressBack();
            w.Advance(0);
            w.Advance(0);  // the key is read after the frame's replies: the close comes next
        } else {
            w.Tap("VideoCloseButton");
        }
        EXPECT_FALSE(w.panel.Shown());
        EXPECT_EQ(w.sceneBack, 0);  // the key closed the video, nothing else
        EXPECT_EQ(w.tickets, 0);
        EXPECT_FALSE(w.ads.watchAdsForTicket);
        w.Advance(20);
        EXPECT_EQ(w.tickets, 0);
        w.Tap("UnderButton");  // the scene takes presses again
        EXPECT_EQ(w.under, 1);
    }
}

}  // namespace
}  // namespace spades

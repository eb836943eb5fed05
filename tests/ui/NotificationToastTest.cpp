// The toast of a reminder that falls due while the game runs: it slides in at the top of the
// screen, stays a few seconds on the frame clock and is gone; reminders due together follow
// one another.
#include "ui/NotificationToast.h"

#include <gtest/gtest.h>

#include "platform/TempDir.h"
#include "platform/services/DesktopNotifications.h"
#include "services/NotifManager.h"

namespace spades {
namespace {

constexpr double kFrame = 1.0 / 60;

struct ToastWorld {
    ToastWorld() {
        scenes.Register("Menu", [](Scene&) {});
        scenes.Register("Table", [](Scene&) {});
        scenes.LoadScene("Menu");
        Frame();
    }
    void Frame() {
        frameClock.Advance(SecondsToMicros(kFrame));
        loop.Frame();
    }
    // Frames at 60 a second for that long.
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame)
            Frame();
    }
    Node& Panel() const { return toast.Panel(); }
    bool Shown() const { return Panel().ActiveInHierarchy(); }
    std::string Title() const { return toast.Panel().Find("title")->Text(); }

    test::TempDir dir;
    VirtualClock frameClock;
    FrameLoop loop{frameClock};
    SceneManager scenes{loop};
    ReplyQueue replies{loop};
    FixedWallClock wall{MakeDateTime(2024, 3, 17, 10)};
    FileWriter writer;
    DesktopNotifications schedule{
        replies, loop, wall, writer, dir.path / "notifications.json", "spades-no-notifier"};
    NotifManager reminders{schedule};
    NotificationToast toast{frameClock, loop, scenes, schedule};
};

TEST(NotificationToast, ADueReminderSlidesInAtTheTopStaysAFewSecondsAndIsGone) {
    ToastWorld w;
    w.reminders.SendSecretCampaignNotification(2 * 3600.0);
    w.Run(1);
    EXPECT_FALSE(w.Shown());
    w.wall.Set(MakeDateTime(2024, 3, 17, 11, 59, 59));
    w.Run(1);
    EXPECT_FALSE(w.Shown());

    w.wall.Set(MakeDateTime(2024, 3, 17, 12));
    w.Frame();  // falls due
    w.Frame();  // heard
    ASSERT_TRUE(w.Shown());
    Node& panel = w.Panel();
    EXPECT_EQ(w.Title(), "Secret campaign is ready");
    EXPECT_EQ(panel.Find("text")->Text(), "Secret campaign is ready let's come and play!!");
    EXPECT_EQ(panel.Find("icon")->picture, "ui/bell");
    EXPECT_EQ(panel.Find("icon")->color, (Color{0, 1, 1, 1}));
    // It starts above the screen and comes down, easing, until it rests inside its top edge.
    const float top = kDesignHeight / 2;
    EXPECT_GT(panel.position.y - panel.size.y / 2, top - 40);
    float last = panel.position.y;
    w.Run(NotificationToast::kSlideSeconds / 2);
    EXPECT_LT(panel.position.y, last);
    last = panel.position.y;
    w.Run(NotificationToast::kSlideSeconds / 2 + kFrame);
    EXPECT_LT(panel.position.y, last);
    EXPECT_FLOAT_EQ(panel.position.y, NotificationToast::kShownY);
    EXPECT_LE(panel.position.y + panel.size.y / 2, top);

    // A pause of the game and a scene change leave it on the screen, and it keeps its time.
    w.loop.timeScale = 0;
    w.scenes.LoadScene("Table");
    w.Run(NotificationToast::kShowSeconds - 0.1);
    EXPECT_EQ(w.scenes.ActiveName(), "Table");
    EXPECT_TRUE(w.Shown());
    EXPECT_FLOAT_EQ(panel.position.y, NotificationToast::kShownY);
    w.Run(NotificationToast::kSlideSeconds / 2 + 0.1);
    EXPECT_TRUE(w.Shown());
    EXPECT_GT(panel.position.y, NotificationToast::kShownY);  // on its way out
    w.Run(NotificationToast::kSlideSeconds / 2 + kFrame);
    EXPECT_FALSE(w.Shown());
    w.Run(10);
    EXPECT_FALSE(w.Shown());
}

TEST(NotificationToast, RemindersDueTogetherShowOneAfterAnother) {
    ToastWorld w;
    w.reminders.SendSecretDailyCourseNotification(5);
    w.reminders.SendDailyGiftNotification(5);
    w.wall.Advance(std::chrono::seconds(5));
    w.Frame();
    w.Frame();
    ASSERT_TRUE(w.Shown());
    EXPECT_EQ(w.Title(), "Daily course campaign is ready");
    EXPECT_EQ(w.Panel().Find("icon")->color, (Color{1, 0, 0, 1}));
    const double each = 2 * NotificationToast::kSlideSeconds + NotificationToast::kShowSeconds;
    w.Run(each - 0.1);
    EXPECT_EQ(w.Title(), "Daily course campaign is ready");
    w.Run(0.1 + kFrame);
    ASSERT_TRUE(w.Shown());
    EXPECT_EQ(w.Title(), "Dailygift is ready");
    EXPECT_EQ(w.Panel().Find("text")->Text(), "Dailygift is ready let's spin!!");
    EXPECT_GT(w.Panel().position.y, NotificationToast::kShownY);  // coming in from the top
    w.Run(each);
    EXPECT_FALSE(w.Shown());
}

}  // namespace
}  // namespace spades

// The analytics and notification managers: the game's own event names and reminder texts,
// exactly, and what each hands to its service.
#include <gtest/gtest.h>

#include "platform/LogCapture.h"
#include "services/AnalyticsManager.h"
#include "services/NotifManager.h"
#include "support/FakeServices.h"

namespace spades {
namespace {

// The fakes are built on the loop, so the loop and its clock come first.
struct ManagerWorld {
    VirtualClock clock;
    FrameLoop loop{clock};
    test::FakeServices fakes{loop};
};

TEST(AnalyticsManager, EveryEventGoesToTheLogAndTheServiceWithTheOneParameter) {
    ManagerWorld w;
    AnalyticsManager analytics(w.fakes.analytics);
    // Pairs each field with its expected text, written out as a literal so that a changed event
    // name fails here. The pointers refer into `analytics`, which must stay alive while the table
    // is used.
    const std::vector<std::pair<const std::string*, std::string_view>> names = {
        {&analytics.weeklyChallenge, "WeeklyChallenge"},
        {&analytics.weeklyChallengeLose, "WeeklyChallengeLose"},
        {&analytics.weeklyChallengeWin, "WeeklyChallengeWin"},
        {&analytics.dailyCourse, "DailyCourse"},
        {&analytics.dailyCourseLose, "DailyCourseLose"},
        {&analytics.dailyCourseWin, "DailyCourseWin"},
        {&analytics.gameWin, "NormalWin"},
        {&analytics.gameLose, "NormalLose"},
        {&analytics.buyItem, "BuyItem"},
        {&analytics.shop, "OpenShop"},
        {&analytics.rollLuckyWheel, "RollLuckyWheel"},
    };
    test::LogCapture log;
    // The events are logged at debug level, so a higher threshold would filter them out before the
    // capture sees them.
    spdlog::default_logger()->set_level(spdlog::level::debug);
    std::vector<std::string> expected;
    for (const auto& [field, text] : names) {
        EXPECT_EQ(*field, text);
        analytics.LogAnalyticsEvent(*field);
        expected.emplace_back(text);
    }
    analytics.LogAnalyticsEvent(AnalyticsManager::kPlayNoelEvent);
    analytics.LogAnalyticsEvent(AnalyticsManager::kWinNoelEvent);
    // Eleven names from the table and these two constants make thirteen events, in the order they
    // were logged.
    expected.insert(expected.end(), {"Play_Noel_Event", "Win_Noel_Event"});

    const auto& events = w.fakes.analytics.events;
    // Stops the test on a mismatch, because the loop below indexes both lists together.
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(events[i].name, expected[i]);
        ASSERT_EQ(events[i].params.size(), 1u);
        EXPECT_EQ(events[i].params[0].name, "a");
        // `get_if` gives null unless the value is held as a 64-bit integer, so a 1 stored as a
        // floating-point number would fail here.
        const auto* one = std::get_if<std::int64_t>(&events[i].params[0].value);
        ASSERT_NE(one, nullptr);
        EXPECT_EQ(*one, 1);
    }
    const auto lines = log.Lines();
    // One log line per event and no more, in the same order as the events sent to the service.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_NE(lines[i].find("[debug] " + expected[i]), std::string::npos) << lines[i];
}

TEST(NotifManager, EachReminderHasItsTextsAndColourAndEarlierOnesStay) {
    ManagerWorld w;
    NotifManager notif(w.fakes.notifications);
    notif.SendSecretCampaignNotification(7200);
    notif.SendSecretCampaignNotification(5);  // a second secret level: both stay
    notif.SendSecretDailyCourseNotification(3600);
    notif.SendDailyGiftNotification(86400);
    struct Expected {
        const char* title;
        const char* text;
        Color color;
        double delay;
    };
    // The first two rows differ only in their delay: scheduling the same reminder again adds an
    // entry and doesn't replace the earlier one.
    const Expected expected[] = {
        {"Secret campaign is ready",
         "Secret campaign is ready let's come and play!!",
         {0, 1, 1, 1},
         7200},
        {"Secret campaign is ready",
         "Secret campaign is ready let's come and play!!",
         {0, 1, 1, 1},
         5},
        {"Daily course campaign is ready",
         "Daily course campaign is ready let's come and play!!",
         {1, 0, 0, 1},
         3600},
        {"Dailygift is ready", "Dailygift is ready let's spin!!", {0.5f, 0.5f, 0.5f, 1}, 86400},
    };
    // A reference to the fake's own list, so the check after `CancelAll` sees it emptied.
    const auto& scheduled = w.fakes.notifications.scheduled;
    ASSERT_EQ(scheduled.size(), std::size(expected));
    for (std::size_t i = 0; i < scheduled.size(); ++i) {
        const LocalNotification& n = scheduled[i].second;
        SCOPED_TRACE(i);
        EXPECT_EQ(n.title, expected[i].title);
        EXPECT_EQ(n.text, expected[i].text);
        EXPECT_EQ(n.smallIcon, "bell");
        EXPECT_EQ(n.iconColor, expected[i].color);
        EXPECT_EQ(n.delaySeconds, expected[i].delay);
    }
    notif.CancelAll();
    EXPECT_TRUE(scheduled.empty());
    // Cancelling everything is one call to the service, not one for each reminder.
    EXPECT_EQ(w.fakes.notifications.cancelAlls, 1);
}

// The two managers follow opposite rules: a second AnalyticsManager leaves the instance alone,
// while a new NotifManager takes it over.
TEST(Managers, TheFirstAnalyticsManagerAndTheNewestNotifManagerAreTheInstances) {
    ManagerWorld w;
    {
        // Locals are destroyed in reverse order, so the newer NotifManager goes before the older
        // and the second AnalyticsManager before the first. Whatever happens in between, both
        // pointers must be null once the block ends, or later code would reach a dead object.
        AnalyticsManager first(w.fakes.analytics);
        AnalyticsManager second(w.fakes.analytics);
        EXPECT_EQ(AnalyticsManager::_instance, &first);
        NotifManager older(w.fakes.notifications);
        NotifManager newer(w.fakes.notifications);
        EXPECT_EQ(NotifManager::_instance, &newer);
    }
    EXPECT_EQ(AnalyticsManager::_instance, nullptr);
    EXPECT_EQ(NotifManager::_instance, nullptr);
}

}  // namespace
}  // namespace spades

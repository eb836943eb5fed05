// The cloud's screens in the whole application on its own cloud folder: WEEKLY opens the
// challenge once the cloud has answered and PLAY opens the week's match with a ticket; the
// autoplay driver plays one from the menu; the statistics popup's sign-in goes through the
// dialog; the menu follows what the cloud client says (the event's end, a forced update).
#include <gtest/gtest.h>

#include "app/AppWorld.h"
#include "menus/MainUIHandler.h"
#include "profile/StateKeys.h"

namespace spades {
namespace {

using test::AppWorld;

struct CloudApp : AppWorld {
    CloudApp() { StartReturning(); }
    // A few frames, time enough for the cloud's answers.
    void Settle() {
        for (int i = 0; i < 4; ++i)
            app->Frame();
    }
    Json CloudValue(std::string_view path) {
        Json got;
        app->services.cloud.Get(path, [&got](const CloudSnapshot& s) { got = s.value; });
        Settle();
        return got;
    }
};

TEST(CloudMenu, WeeklyOpensTheChallengeWhosePlayOpensTheWeeksMatchWithATicket) {
    CloudApp w;
    const std::int32_t tickets = w.app->data.data.ticket;
    w.Tap("WeeklyButton");
    w.Settle();
    ASSERT_TRUE(w.app->scenes.Find("mainPanel")->ActiveInHierarchy());
    // The seeded challenge: a partnership match to 300.
    EXPECT_EQ(w.Find("targetText").Text(), "Target: Highest Point (300)");
    w.Tap("WeeklyPlayButton");
    ASSERT_EQ(w.RunUntil([&] { return w.app->game._scene == "MainScene"; }, 10), RunResult::Done);
    EXPECT_TRUE(w.app->game.kind.isWeeklyChallenge);
    EXPECT_EQ(w.app->game.CurrentProfile().targetPoint, 300);
    EXPECT_EQ(w.app->data.data.ticket, tickets - 1);
}

TEST(CloudMenu, AutoplayPlaysOneWeeklyMatchFromTheMenuOnAFirstRun) {
    AppOptions o;
    o.autoplay = true;
    o.autoplayFast = true;
    o.weekly = true;
    AppWorld w;
    w.Start(o);
    ASSERT_EQ(w.RunUntil([&] { return w.app->Finished(); }), RunResult::Done);
    EXPECT_TRUE(IsSet(w.app->store, StateKeys::Tutorial));
    EXPECT_EQ(w.app->data.data.ticket, 4);  // a new profile's five, one taken
    const std::string analytics = w.Analytics();
    EXPECT_NE(analytics.find("\"WeeklyChallenge\""), std::string::npos);
    EXPECT_TRUE(analytics.find("\"WeeklyChallengeWin\"") != std::string::npos ||
                analytics.find("\"WeeklyChallengeLose\"") != std::string::npos)
        << analytics;
}

TEST(CloudMenu, TheStatisticsPopupsSignInAsksForTheAddressInTheDialog) {
    CloudApp w;
    const std::string guest = w.app->data.data.playerName;
    w.Tap("StatsButton");
    w.Tap("signInButton");
    w.Settle();
    ASSERT_TRUE(w.app->signInDialog.Shown());
    w.Tap("SignInCancelButton");
    w.Settle();
    EXPECT_FALSE(w.app->signInDialog.Shown());
    EXPECT_EQ(w.app->store.GetText("Email"), guest);
    EXPECT_EQ(w.Find("signInButton").Find("label")->Text(), "Sign in");

    w.Tap("signInButton");
    w.Settle();
    w.app->scenes.TypeText("lucy.grey@gmail.com");
    w.Tap("SignInOkButton");
    w.Settle();
    EXPECT_FALSE(w.app->signInDialog.Shown());
    EXPECT_EQ(w.app->store.GetText("Email"), "lucy.grey@gmail.com");
    EXPECT_EQ(w.app->backend.email, "lucy.grey@gmail.com");
    Node& button = w.Find("signInButton");
    EXPECT_EQ(button.Find("label")->Text(), "You have signed in");
    EXPECT_FALSE(button.button->interactable);
    // The player keeps the name, now registered for the account.
    EXPECT_EQ(w.app->data.data.playerName, guest);
    EXPECT_EQ(w.CloudValue("PlayerID/lucy,grey@gmail,com"), Json(guest));
}

TEST(CloudMenu, TheMenuFollowsTheEventsEndAndAForcedUpdate) {
    CloudApp w;
    MainUIHandler& hub = *MainUIHandler::_instance;
    // The seeded event ends 30 days after the cloud was seeded.
    ASSERT_TRUE(hub.endEventDate);
    EXPECT_EQ(hub.endEventDate, w.app->remote.endEventDate);
    EXPECT_FALSE(w.Shown("updatePanel"));

    w.app->services.cloud.Set("CurrentVersion", "99.0.0");
    w.app->services.cloud.Set("ForceUpdate", "True");
    w.app->backend.CheckForceUpdate();
    w.Settle();
    EXPECT_TRUE(w.Shown("updatePanel"));
    // A new menu shows it too.
    w.app->scenes.LoadScene("MainMenu");
    w.Settle();
    EXPECT_TRUE(w.Shown("updatePanel"));
    w.app->services.cloud.Set("CurrentVersion", SPADES_VERSION);
    w.app->backend.CheckForceUpdate();
    w.Settle();
    EXPECT_FALSE(w.Shown("updatePanel"));
}

}  // namespace
}  // namespace spades

// The rewarded-video client over a video whose reports the test gives: what a watched video
// grants, and that nothing else does.
#include "services/AdsManager.h"

#include <gtest/gtest.h>

#include "platform/services/SponsoredVideo.h"
#include "profile/ProfileWorld.h"
#include "support/FakeServices.h"

namespace spades {
namespace {

// The members are built from top to bottom, as each needs those above it, and `ads` is destroyed
// before the fake video it refers to. The profile is stored before Make, so that the DataManager
// starts from a saved player.
struct AdsWorld {
    AdsWorld() {
        profiles.StoreReturningPlayer(test::SampleProfile(2));
        data = profiles.Make();
    }
    // The network's reports of one showing, as they reach the manager.
    void Close(bool watched) {
        // A watched video reports Rewarded and then Closed, one left early reports Closed alone.
        // The order counts, because the manager pays at the close and must know by then whether
        // the reward was earned.
        if (watched) fakes.video.Report(VideoEvent::Rewarded);
        fakes.video.Report(VideoEvent::Closed);
        fakes.replies.Deliver();
    }

    VirtualClock clock;
    FrameLoop loop{clock};
    test::FakeServices fakes{loop};
    test::ProfileWorld profiles;
    std::unique_ptr<DataManager> data;
    AdsManager ads{fakes.video, "app-id", "unit-id"};
};

// Covers the watched mark as well as the four bonus flags, so false means that nothing is left
// over for a later video to pay.
bool AnyFlag(const AdsManager& ads) {
    return ads.watchedRewardedVideo || ads.watchAdsForTicket || ads.x2RewardLuckyWheel ||
           ads.x2EventSnowMan || ads.x2MatchReward;
}

TEST(AdsManager, CreationLoadsOneVideoAndTakesTheInstance) {
    AdsWorld w;
    EXPECT_EQ(AdsManager::_instance, &w.ads);
    // This load at creation is the first entry of `loads`, which is why later tests expect 2 after
    // one close and 3 after two.
    EXPECT_EQ(w.fakes.video.loads, std::vector<std::string>{"unit-id"});
    EXPECT_EQ(w.ads.rewardVideoId, "unit-id");
    EXPECT_FALSE(AnyFlag(w.ads));
}

TEST(AdsManager, ATicketVideoWatchedToItsEndAddsExactlyOneTicketAndOneClosedEarlyNone) {
    AdsWorld w;
    int refreshed = 0;
    // The returned subscription has to be held for the length of the test, since dropping it ends
    // the grant.
    const auto grant = w.ads.OnGranted(AdBonus::Ticket, [&] {
        w.data->AddTicket(1);
        ++refreshed;
    });
    const int tickets = w.data->data.ticket;
    w.fakes.video.loaded = true;
    ASSERT_TRUE(w.ads.ShowFor(AdBonus::Ticket));
    EXPECT_TRUE(w.ads.watchAdsForTicket);
    EXPECT_EQ(w.fakes.video.shows, 1);
    w.Close(true);
    EXPECT_EQ(w.data->data.ticket, tickets + 1);
    // The ticket must reach the stored profile too, not just the one in memory.
    EXPECT_EQ(w.profiles.Saved()->ticket, tickets + 1);
    EXPECT_EQ(refreshed, 1);
    EXPECT_FALSE(AnyFlag(w.ads));
    EXPECT_EQ(w.fakes.video.loads.size(), 2u);  // the next one loads at once

    // The fake's `loaded` is still true from the first showing, so this second show needs no
    // further setup.
    ASSERT_TRUE(w.ads.ShowFor(AdBonus::Ticket));
    w.Close(false);
    EXPECT_EQ(w.data->data.ticket, tickets + 1);
    EXPECT_EQ(refreshed, 1);
    EXPECT_FALSE(AnyFlag(w.ads));
    EXPECT_EQ(w.fakes.video.loads.size(), 3u);
}

TEST(AdsManager, WithNoVideoLoadedNothingIsShownAndNoFlagIsSet) {
    AdsWorld w;
    w.fakes.video.loaded = false;
    EXPECT_FALSE(w.ads.IsLoaded());
    // A refused show must leave its flag down, or the next watched video would pay a bonus nobody
    // asked for.
    for (const AdBonus b :
         {AdBonus::Ticket, AdBonus::MatchPrize, AdBonus::LuckyWheel, AdBonus::SnowMan})
        EXPECT_FALSE(w.ads.ShowFor(b));
    w.ads.ShowInterstitialAds();
    EXPECT_EQ(w.fakes.video.shows, 0);
    EXPECT_FALSE(AnyFlag(w.ads));
}

TEST(AdsManager, AFailedLoadLeavesNoVideoUntilTheNextClose) {
    AdsWorld w;
    w.fakes.video.Report(VideoEvent::FailedToLoad);
    w.fakes.replies.Deliver();
    w.loop.Frame();
    // Still the one load from creation: neither the failure nor a passing frame tries again.
    EXPECT_EQ(w.fakes.video.loads.size(), 1u);
    EXPECT_FALSE(w.ads.ShowFor(AdBonus::LuckyWheel));
    // Only a closed video asks for the next one.
    w.Close(false);
    EXPECT_EQ(w.fakes.video.loads.size(), 2u);
}

TEST(AdsManager, AWatchedVideoGrantsInTheOrderTicketPrizeWheelSnowmanAndClearsEveryFlag) {
    AdsWorld w;
    std::vector<std::string> granted;
    std::vector<Subscription> grants;
    // The grants are subscribed in the reverse of the expected order, so the result proves that
    // the manager sets the order and not the subscriptions. The lambda copies `name` because the
    // loop's binding is gone by the time the callback runs.
    for (const auto& [bonus, name] : {std::pair{AdBonus::SnowMan, "snowman"},
                                      {AdBonus::LuckyWheel, "wheel"},
                                      {AdBonus::MatchPrize, "prize"},
                                      {AdBonus::Ticket, "ticket"}})
        grants.push_back(w.ads.OnGranted(bonus, [&granted, n = name] { granted.push_back(n); }));
    // Raises all four flags by hand, without a show, so that a single close has to pay them all.
    w.ads.watchAdsForTicket = w.ads.x2MatchReward = w.ads.x2RewardLuckyWheel =
        w.ads.x2EventSnowMan = true;
    w.Close(true);
    EXPECT_EQ(granted, (std::vector<std::string>{"ticket", "prize", "wheel", "snowman"}));
    EXPECT_FALSE(AnyFlag(w.ads));

    // The rewarded report belongs to the video it came with; a grant dropped grants nothing.
    granted.clear();
    // Here the prize is asked for and still subscribed, but the video is closed early. Nothing may
    // be paid, although the video before it was watched.
    w.ads.x2MatchReward = true;
    w.Close(false);
    // Index 2 is the prize, third in the list above. The video is now watched and the flag is up,
    // but no one listens any more.
    grants[2].Reset();
    w.ads.x2MatchReward = true;
    w.Close(true);
    EXPECT_TRUE(granted.empty());
}

// The callback runs while the manager is still handling the close. Clearing the flags after the
// grants would wipe the wheel's new flag, and the second video would then pay nothing.
TEST(AdsManager, AGrantThatAsksForTheNextVideoKeepsItsFlag) {
    AdsWorld w;
    w.fakes.video.loaded = true;
    const auto again =
        w.ads.OnGranted(AdBonus::SnowMan, [&] { EXPECT_TRUE(w.ads.ShowFor(AdBonus::LuckyWheel)); });
    ASSERT_TRUE(w.ads.ShowFor(AdBonus::SnowMan));
    w.Close(true);
    EXPECT_TRUE(w.ads.x2RewardLuckyWheel);
    EXPECT_FALSE(w.ads.x2EventSnowMan);
    EXPECT_EQ(w.fakes.video.shows, 2);
}

// The same through the sponsored video a player has today: its panel closed after the video
// ran to its end pays the ticket, closed before it pays nothing, and a new video loads.
TEST(AdsManager, TheSponsoredVideoPaysItsTicketOnlyWhenItRanToItsEnd) {
    VirtualClock frameClock;
    FrameLoop loop{frameClock};
    ReplyQueue replies{loop};
    Random random(3);
    SponsoredVideo video(replies, loop, random, {1, 0, 15});
    AdsManager ads(video, "app", "unit");
    int tickets = 0, panels = 0;
    const auto grant = ads.OnGranted(AdBonus::Ticket, [&] { ++tickets; });
    const auto panel = video.SubscribeShown([&](const SponsoredVideoShown&) { ++panels; });
    // Moves the clock first, then runs a frame that sees the new time, then delivers the replies
    // that frame may have caused. The clock is advanced in microseconds, hence the cast.
    const auto after = [&](std::chrono::milliseconds dt) {
        frameClock.Advance(std::chrono::duration_cast<std::chrono::microseconds>(dt).count());
        loop.Frame();
        replies.Deliver();
    };
    // Both rounds begin with a refused show: in the first the video loads since creation, in the
    // second since the close that ended the first. One second is enough to load it; 15 seconds run
    // it to its end and 3 do not.
    for (const bool toTheEnd : {true, false}) {
        EXPECT_FALSE(ads.ShowFor(AdBonus::Ticket)) << "still loading";
        after(std::chrono::seconds(1));
        ASSERT_TRUE(ads.ShowFor(AdBonus::Ticket));
        replies.Deliver();
        after(toTheEnd ? std::chrono::seconds(15) : std::chrono::seconds(3));
        video.PanelClosed();
        replies.Deliver();
        EXPECT_FALSE(ads.watchAdsForTicket);
    }
    // ShowFor was called four times, but the two refused calls opened no panel.
    EXPECT_EQ(panels, 2);
    EXPECT_EQ(tickets, 1);
    after(std::chrono::seconds(1));
    EXPECT_TRUE(ads.IsLoaded());
}

}  // namespace
}  // namespace spades

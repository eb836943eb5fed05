// The snowman on the menu hub through the scene tree, on a set wall clock and game time: its
// visits (at most five a local day, each counted whether tapped or not, again the next day,
// a clock set back within a day or to an earlier one), the three taps, the prize drawn by
// weight and its panel, doubled through a watched video, or taken once without one.
#include <gtest/gtest.h>

#include "event/EventWorld.h"
#include "features/MenuPopupWorld.h"
#include "profile/StateKeys.h"

namespace spades {
namespace {

using namespace std::chrono;
using test::EventWorld;

struct SnowWorld : EventWorld {
    SnowWorld() {
        Clock().Set(MakeDateTime(2024, 12, 20, 9, 0));
        EndIn(hours(24 * 20));
        OpenMenu();
        hub->SetEventEndDate(*remote.endEventDate);
    }
    bool Visiting() { return Shown("snowMan"); }
    // Game time runs until the snowman comes; false when none comes within two minutes.
    bool UntilVisit() {
        for (int i = 0; i < 130 * 4 && !Visiting(); ++i)
            Wait(0.25);
        return Visiting();
    }
    void TapSnowMan() { Tap("snowMan"); }
    std::int32_t Counted() { return Read(Store(), StateKeys::TodayCount); }
};

TEST(SnowMan, ComesAtMostFiveTimesALocalDayAndAgainTheNextDay) {
    SnowWorld w;
    for (int visit = 1; visit <= 5; ++visit) {
        SCOPED_TRACE(visit);
        ASSERT_TRUE(w.UntilVisit());
        // It stands for three seconds, its bar running down, then goes and counts.
        w.Wait(1.5);
        const double left = w.snow->startTime + 3 - w.loop.TimeSeconds();
        EXPECT_NEAR(w.snow->countdownBar->fillAmount, left / 3, 0.01);
        EXPECT_LT(left, 1.6);
        EXPECT_TRUE(w.Visiting());
        w.Wait(1.6);
        EXPECT_FALSE(w.Visiting());
        EXPECT_EQ(w.Counted(), visit);
    }
    EXPECT_FALSE(w.UntilVisit()) << "a sixth the same day";
    // Later the same day, and with the clock set back within it: still none.
    w.Clock().Set(MakeDateTime(2024, 12, 20, 23, 0));
    w.hub->EnableSnowMan();
    EXPECT_FALSE(w.UntilVisit());
    w.Clock().Set(MakeDateTime(2024, 12, 20, 7, 0));
    w.hub->EnableSnowMan();
    EXPECT_FALSE(w.UntilVisit());
    // The next day it comes again, on a new count.
    w.Clock().Set(MakeDateTime(2024, 12, 21, 0, 0, 5));
    w.hub->EnableSnowMan();
    EXPECT_EQ(w.Counted(), 0);
    ASSERT_TRUE(w.UntilVisit());
    w.Wait(3.1);
    EXPECT_EQ(w.Counted(), 1);
    // A clock set back to the day before is another day too, as the device's calendar says.
    w.Clock().Set(MakeDateTime(2024, 12, 20, 12, 0));
    w.hub->EnableSnowMan();
    EXPECT_EQ(w.Counted(), 0);
    EXPECT_TRUE(w.UntilVisit());
}

TEST(SnowMan, DoesNotComeOnceTheEventHasEnded) {
    SnowWorld w;
    w.EndIn(-minutes(1));
    w.hub->SetEventEndDate(*w.remote.endEventDate);
    EXPECT_FALSE(w.UntilVisit());
}

TEST(SnowMan, TheThirdTapOpensThePrizeAndThatVisitCounts) {
    SnowWorld w;
    ASSERT_TRUE(w.UntilVisit());
    const Vec2 at = w.snow->snowMan->position;
    EXPECT_GE(at.x, -251);
    EXPECT_LE(at.x, 114);
    EXPECT_GE(at.y, -390);
    EXPECT_LE(at.y, 249);
    EXPECT_EQ(at.x, std::floor(at.x));
    w.TapSnowMan();
    w.TapSnowMan();
    EXPECT_EQ(w.snow->clickCount, 2);
    EXPECT_FALSE(w.Shown("snowManPanel"));
    w.TapSnowMan();
    EXPECT_TRUE(w.Shown("snowManPanel"));
    EXPECT_FALSE(w.Visiting());
    EXPECT_EQ(w.Counted(), 1);
    // The prize shows 0.4 s after the snowball's drop.
    EXPECT_FALSE(w.snow->rewardIcon->active());
    EXPECT_EQ(w.N("snowBall").effect.name, "Drop");
    w.Wait(0.45);
    EXPECT_TRUE(w.snow->rewardIcon->active());
    const SnowManReward& prize = w.snow->Rules().Prize();
    EXPECT_EQ(w.snow->rewardText->Text(),
              std::string(RewardName(prize.type)) + " x" + std::to_string(prize.amountOfReward));
    EXPECT_TRUE(w.snow->rwIconList[static_cast<std::size_t>(w.snow->Rules().indexOfReward)].On(
        *w.snow->rewardIcon));
    // No video is ready: the double button waits, half seen.
    EXPECT_FALSE(w.N("SnowManDouble").button->interactable);
    EXPECT_FLOAT_EQ(w.N("SnowManDouble").color.a, 0.5f);
    const PlayerData before = w.data->data;
    w.Tap("SnowManTake");
    EXPECT_FALSE(w.Shown("snowManPanel"));
    const PlayerData& after = w.data->data;
    const std::int32_t gained = (after.ticket - before.ticket) + (after.redChip - before.redChip) +
                                (after.coin - before.coin);
    EXPECT_EQ(gained, prize.amountOfReward);
    // A second take from the same panel is not possible.
    w.snow->AddReward();
    EXPECT_EQ(w.data->data, after);
}

TEST(SnowMan, ThePrizeIsDrawnByWeightAndADrawNoPrizeCoversKeepsTheLast) {
    // 50, 30, 20: a draw of 49 picks the first, 50 the second, 99 the third.
    for (const auto& [r, index] : {std::pair{49, 0}, {50, 1}, {79, 1}, {80, 2}, {99, 2}}) {
        EventWorld w;
        SnowMan rules(w.tables, *w.data, w.random);
        w.random = Random(test::SeedDrawingFirst(r));
        rules.RandomReward();
        EXPECT_EQ(rules.indexOfReward, index) << r;
    }
    EventWorld w;
    w.tables.rewardList[2].percent = 10;  // they add up to 90
    SnowMan rules(w.tables, *w.data, w.random);
    rules.indexOfReward = 1;
    w.random = Random(test::SeedDrawingFirst(95));
    rules.RandomReward();
    EXPECT_EQ(rules.indexOfReward, 1);
    EXPECT_EQ(SnowMan(w.tables, *w.data, w.random).indexOfReward, 2) << "the third at first";
}

TEST(SnowMan, AWatchedVideoDoublesThePrizeAndWithoutOneItIsTakenOnce) {
    SnowWorld w;
    ASSERT_TRUE(w.UntilVisit());
    for (int tap = 0; tap < 3; ++tap)
        w.TapSnowMan();
    // The ticket prize, whatever was drawn.
    w.snow->Rules().indexOfReward = 0;
    w.snow->SetRewardIcon();
    w.fakes.video.loaded = true;
    w.Frame();
    ASSERT_TRUE(w.N("SnowManDouble").button->interactable);
    w.Tap("SnowManDouble");
    EXPECT_TRUE(w.ads.x2EventSnowMan);
    w.fakes.video.Report(VideoEvent::Rewarded);
    w.fakes.video.Report(VideoEvent::Closed);
    w.fakes.video.loaded = false;
    w.Frame();
    EXPECT_EQ(w.snow->rewardText->Text(), "Ticket x6");
    EXPECT_FALSE(w.N("SnowManDouble").button->interactable);
    const std::int32_t tickets = w.data->data.ticket;
    w.Tap("SnowManTake");
    EXPECT_EQ(w.data->data.ticket, tickets + 6);
    EXPECT_EQ(w.hooked.back(), "ClaimTicketRewardFx");

    // The next visit, no video: the double button takes the single prize and shows the notice.
    ASSERT_TRUE(w.UntilVisit());
    for (int tap = 0; tap < 3; ++tap)
        w.TapSnowMan();
    w.snow->Rules().indexOfReward = 1;
    const std::int32_t red = w.data->data.redChip;
    w.snow->WatchAds();
    EXPECT_EQ(w.data->data.redChip, red + 2);
    EXPECT_FALSE(w.Shown("snowManPanel"));
    EXPECT_EQ(w.hooked,
              (std::vector<std::string>{"ClaimTicketRewardFx", "ClaimChipFx 3", "PlayErrorAnim"}));
}

TEST(SnowMan, TheBackKeyTakesThePrizeAndAMenuThatGoesGrantsIt) {
    SnowWorld w;
    ASSERT_TRUE(w.UntilVisit());
    for (int tap = 0; tap < 3; ++tap)
        w.TapSnowMan();
    w.snow->Rules().indexOfReward = 2;
    const std::int32_t coins = w.data->data.coin;
    w.Back();
    EXPECT_EQ(w.data->data.coin, coins + 100);
    EXPECT_FALSE(w.Shown("snowManPanel"));
    EXPECT_FALSE(w.Shown("quitGamePanel")) << "the key went to the panel only";

    ASSERT_TRUE(w.UntilVisit());
    for (int tap = 0; tap < 3; ++tap)
        w.TapSnowMan();
    w.snow->Rules().indexOfReward = 2;
    w.OpenMenu();  // the menu scene is made anew
    EXPECT_EQ(w.data->data.coin, coins + 200);
}

}  // namespace
}  // namespace spades

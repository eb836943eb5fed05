// The daily course popup through the scene tree, on a wall clock the test sets: a new course
// at local midnight (and with a clock set back), the draw by weight seen on the stage, the
// lock's view and countdown, playing a stage, claiming the prize, the arrows and the progress.
#include <gtest/gtest.h>

#include "campaign/ModeText.h"
#include "features/MenuPopupWorld.h"

namespace spades {
namespace {

using test::MenuPopupWorld;
constexpr std::string_view kCourse = kDailyCoursePopup;

// Start is left to the tests, because the clock, the random seed and the prize table have to be
// set before the popup and its course are made.
struct CourseWorld : MenuPopupWorld {
    CourseWorld() = default;
    void Open() {
        host->Open(kCourse);
        Frame();
    }
    // A stage won, as the end of its match leaves it.
    void Win(std::size_t stage) {
        // Changes and saves the course but does not refresh the popup, so the tests call Open
        // again before they look at the result.
        course.state.dailyCourseDataList[stage].isPlayed = true;
        course.SaveDailyCourseCampaignData();
    }
    std::string Stored(std::string_view key) { return profiles.store.GetText(key); }
    // The panel's children are found by position: the first holds the time left, the second the
    // caption. The numbers are not padded, so six hours read 6:0:0.
    std::string Countdown() { return Course().timePanel->Child(0)->Text(); }
    int LitSegments(std::size_t player) {
        int lit = 0;
        for (const auto& segment : Course().botDifficultBar[player]->Children())
            lit += segment->active();
        return lit;
    }
    bool PlayShown() { return Shown(kCourse, "CoursePlayButton"); }
    bool ClaimShown() { return Shown(kCourse, "CourseClaimButton"); }
    // Looks at the first and third players as a sample; the second is not checked here.
    bool PlayersShown() { return Shown(kCourse, "bot1") && Shown(kCourse, "bot3"); }
};

TEST(DailyCoursePopup, ACourseOpenedAt2359AndAgainAt0001IsANewCourse) {
    CourseWorld w;
    w.SetClock(2024, 3, 17, 23, 59);
    w.Start();
    w.Open();
    const auto first = w.course.GetDailyCourseData();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(w.Stored("DailyCourseResetTime"), "2024-03-18 00:00:00");
    // The first stage won and the prize taken before midnight.
    w.Win(0);
    w.Open();
    // With stage 0 won the popup opens on stage 1, the first not won. One step back reaches the
    // won stage, where the claim button is.
    w.Tap(w.In(kCourse, "CourseLast"));
    w.Tap(w.In(kCourse, "CourseClaimButton"));
    EXPECT_EQ(w.Stored("claimed"), "true");

    // The last second before the stored reset time. The prize is already taken, so neither button
    // shows although the course is unchanged.
    w.SetClock(2024, 3, 17, 23, 59, 59);
    w.Open();
    EXPECT_EQ(w.course.GetDailyCourseData(), first) << "the same day keeps its course";
    EXPECT_FALSE(w.PlayShown() || w.ClaimShown());

    w.SetClock(2024, 3, 18, 0, 1);
    w.Open();
    // Needs a second draw that differs from the first. A change to the order or number of random
    // draws could make the two equal and fail this line.
    EXPECT_NE(w.course.GetDailyCourseData(), first);
    EXPECT_EQ(w.Stored("DailyCourseResetTime"), "2024-03-19 00:00:00");
    EXPECT_EQ(w.Stored("claimed"), "");
    // The stored texts are compared exactly: these flags are written with a capital letter, while
    // claimed is written in lower case.
    for (const char* flag : {"Level0", "Level1", "Level2"})
        EXPECT_EQ(w.Stored(flag), "False") << flag;
    EXPECT_EQ(w.Course().index, 0);
    EXPECT_TRUE(w.PlayShown());
    EXPECT_TRUE(w.PlayersShown());
}

TEST(DailyCoursePopup, AClockSetBackHoldsNeitherTheCourseNorItsLockForDays) {
    CourseWorld w;
    w.SetClock(2024, 3, 17, 10, 0);
    w.Start();
    w.Open();
    const auto first = w.course.GetDailyCourseData();

    // Two days back: the course stays, until the midnight the clock now shows.
    w.SetClock(2024, 3, 15, 12, 0);
    // The stored reset time was midnight of the 18th, two and a half days ahead of the new clock.
    // Opening the popup pulls it in to the coming midnight, the 16th; otherwise the old course
    // would stay until the 18th.
    w.Open();
    EXPECT_EQ(w.course.GetDailyCourseData(), first);
    EXPECT_EQ(w.Stored("DailyCourseResetTime"), "2024-03-16 00:00:00");
    w.SetClock(2024, 3, 16, 0, 1);
    w.Open();
    EXPECT_NE(w.course.GetDailyCourseData(), first);

    // A stage lost locks the course for 6 hours; back a day, it shows no more than that.
    w.course.LockAfterLoss();
    // The lock was set at 00:01 on the 16th and ends at 06:01 that day. From a day earlier that is
    // 30 hours away, more than a lock's 6, so the next frame moves the end to 06:01 on the 15th.
    w.SetClock(2024, 3, 15, 0, 1);
    w.Frame();
    EXPECT_EQ(w.Countdown(), "6:0:0");
    EXPECT_EQ(w.Stored("DailyCourseLockTime"), "2024-03-15 06:01:00");
    // A step back that leaves no more than the lock's length keeps it as it was.
    w.SetClock(2024, 3, 15, 3, 0);
    w.Frame();
    EXPECT_EQ(w.Countdown(), "3:1:0");
    // From 02:00 to 06:01 is 4 hours and 1 minute, still within the 6 hours, so the countdown
    // grows but the stored end does not move.
    w.SetClock(2024, 3, 15, 2, 0);
    w.Frame();
    EXPECT_EQ(w.Countdown(), "4:1:0");
    EXPECT_EQ(w.Stored("DailyCourseLockTime"), "2024-03-15 06:01:00");
}

TEST(DailyCoursePopup, StageOneDrawsItsPlayersByWeight4060AtR39AndR40) {
    // The two sides of the boundary: with weights 40 and 60, draws 0 to 39 take the first set of
    // players and 40 to 99 the second. One draw decides all three players, so they light the same
    // number of segments.
    for (const auto& [r, lit] : {std::pair{39, 1}, std::pair{40, 5}}) {
        SCOPED_TRACE(r);
        CourseWorld w;
        // Has to come before Start, and the players' draw has to stay the first one made: any draw
        // added ahead of it would use up the seeded value.
        w.random.Seed(test::SeedDrawingFirst(r));  // the first draw is stage 1's players
        w.Start();
        w.Open();
        for (std::size_t player = 0; player < 3; ++player)
            EXPECT_EQ(w.LitSegments(player), lit);
    }
}

TEST(DailyCoursePopup, ALockHidesThePlayersAndButtonsAndCountsDown) {
    CourseWorld w;
    w.SetClock(2024, 3, 17, 10, 5, 42);
    w.Start();
    w.Open();
    ASSERT_TRUE(w.PlayShown());
    // The lock is set on the course, not through the popup, which picks it up at the next frame
    // without being opened again.
    w.course.LockAfterLoss();
    w.Frame();
    EXPECT_TRUE(w.Shown(kCourse, "timePanel"));
    EXPECT_EQ(w.Countdown(), "6:0:0");
    EXPECT_EQ(w.Course().timePanel->Child(1)->Text(), "COURSE LOCKED");
    EXPECT_FALSE(w.PlayersShown());
    EXPECT_FALSE(w.PlayShown() || w.ClaimShown());

    // The lock lasts 21,600 seconds and 3,723 of them pass here; the 17,877 left are 4 hours, 57
    // minutes and 57 seconds.
    w.profiles.clock.Advance(std::chrono::seconds(3600 + 2 * 60 + 3));
    w.Frame();
    EXPECT_EQ(w.Countdown(), "4:57:57");
    // Called directly because the button is hidden: Play itself has to refuse while the lock runs,
    // with no table opened and no analytics event sent.
    w.Course().Play();
    EXPECT_EQ(w.tables, 0) << "a locked course plays nothing";
    EXPECT_TRUE(w.Events().empty());

    w.SetClock(2024, 3, 17, 16, 5, 41);
    w.Frame();
    EXPECT_EQ(w.Countdown(), "0:0:1");
    w.SetClock(2024, 3, 17, 16, 5, 42);  // the lock's end itself is open
    w.Frame();
    EXPECT_FALSE(w.Shown(kCourse, "timePanel"));
    EXPECT_TRUE(w.PlayersShown());
    EXPECT_TRUE(w.PlayShown());
}

TEST(DailyCoursePopup, PlayOpensTheShownStagesMatch) {
    CourseWorld w;
    w.Start();
    w.Open();
    w.Tap(w.In(kCourse, "CourseNext"));
    ASSERT_EQ(w.Course().index, 1);
    w.Tap(w.In(kCourse, "CoursePlayButton"));
    w.Frame();               // the table opens at the next frame
    EXPECT_EQ(w.tables, 1);  // the menu's scene, its popups with it, is gone
    EXPECT_EQ(w.Events(), (std::vector<std::string>{"DailyCourse"}));
    // The popup went with the menu's scene, so from here the checks read the game and the course
    // state and must not call Course().
    const MatchKind& kind = w.game.kind;
    EXPECT_TRUE(kind.isPlayDailyCourse);
    // The level counts from 1 while the popup's index counts from 0, so index 1 gives level 2.
    EXPECT_EQ(kind.courseLevel, 2);
    EXPECT_EQ(kind.campaignIndex, -1);
    EXPECT_EQ(kind.levelProfile, w.course.state.dailyCourseDataList[1]);
    EXPECT_EQ(kind.levelProfile.targetPoint, 200);
    EXPECT_EQ(kind.levelProfile.bot3, AILevel::Lv3);
}

TEST(DailyCoursePopup, TheShownStageNamesItsPlayersModeAndPartner) {
    CourseWorld w;
    w.Start();
    w.Open();
    for (int stage = 0; stage < 3; ++stage) {
        SCOPED_TRACE(stage);
        const LevelProfile& p = w.course.state.dailyCourseDataList[static_cast<std::size_t>(stage)];
        DailyCoursePopupController& c = w.Course();
        EXPECT_EQ(c.campaignText->Text(), "COURSE " + std::to_string(stage + 1) + "/3");
        EXPECT_EQ(c.modeText->Text(), ModeText(p.mode, p.targetPoint)->modeText);
        EXPECT_EQ(c.ruleText->Text(), ModeText(p.mode, p.targetPoint)->ruleText);
        // A player's children are found by position: 1 is the portrait, 2 the name. Avatar 7, for
        // example, is expected as Player, a line break and 7.
        EXPECT_EQ(c.bot[0]->Child(2)->Text(), "Player\n" + std::to_string(p.bot1Avatar));
        EXPECT_EQ(c.bot[2]->Child(1)->picture, "avatar/" + std::to_string(p.bot3Avatar));
        for (std::size_t i = 0; i < 3; ++i) {
            // The teammate number counts from 1, so 2 marks bot[1] as the partner. A 0 matches
            // none of the three, and all of them get the enemy background.
            const bool partner = p.teammate == static_cast<int>(i) + 1;
            EXPECT_TRUE((partner ? c.looks.panel.allyBackground : c.looks.panel.enemyBackground)
                            .On(*c.bot[i]))
                << i;
        }
        EXPECT_EQ(w.Shown(kCourse, "CourseLast"), stage > 0);
        EXPECT_EQ(w.Shown(kCourse, "CourseNext"), stage < 2);
        // No tap on the last stage, where the arrow is hidden. The loop therefore ends on index 2,
        // which the direct call below starts from.
        if (stage < 2) w.Tap(w.In(kCourse, "CourseNext"));
    }
    w.Course().NextCampaign();  // past the last stage: it stays
    EXPECT_EQ(w.Course().index, 2);
}

TEST(DailyCoursePopup, ClaimingAfterAWonStagePaysThePrizeAndLocksUntilMidnight) {
    CourseWorld w;
    w.SetClock(2024, 3, 17, 15, 0);
    w.Start();
    w.Open();
    // The middle stage alone is won, so the stage shown first and the stage that can be claimed
    // are different ones.
    w.Win(1);
    w.Open();
    EXPECT_EQ(w.Course().index, 0) << "the first stage not won is shown";
    EXPECT_TRUE(w.PlayShown());
    w.Tap(w.In(kCourse, "CourseNext"));
    EXPECT_TRUE(w.ClaimShown());
    EXPECT_FALSE(w.PlayShown());

    // A copy, because the claim changes the player's data in place.
    const PlayerData before = w.data->data;
    w.Tap(w.In(kCourse, "CourseClaimButton"));
    const PlayerData& after = w.data->data;
    EXPECT_EQ(after.coin, before.coin + 300);
    EXPECT_EQ(after.crystal, before.crystal + 20);
    EXPECT_EQ(after.ticket, before.ticket + 1);
    EXPECT_EQ(after.dailyCourseCount, before.dailyCourseCount + 1);
    // The new count must already be in the saved profile, not just in memory.
    EXPECT_EQ(w.profiles.Saved()->dailyCourseCount, after.dailyCourseCount);
    EXPECT_EQ(w.hooked, (std::vector<std::string>{"ClaimCoinRewardFx", "ClaimCrystalRewardFx",
                                                  "ClaimTicketRewardFx"}));
    EXPECT_EQ(w.Stored("DailyCourseLockTime"), "2024-03-18 00:00:00");
    EXPECT_EQ(w.Stored("claimed"), "true");
    // From 15:00 to midnight is 9 hours. A claim's lock runs to the end of the day, so it can be
    // longer than the 6 hours that follow a loss, and it has its own caption.
    EXPECT_EQ(w.Countdown(), "9:0:0");
    EXPECT_EQ(w.Course().timePanel->Child(1)->Text(), "NEXT COURSE IN");
    EXPECT_FALSE(w.PlayShown() || w.ClaimShown());

    // Taken once: neither a second claim nor, once the lock is over, a play.
    w.Course().ClaimReward();
    EXPECT_EQ(w.data->data.coin, after.coin);
    w.SetClock(2024, 3, 17, 23, 59, 59);
    w.Open();
    // Midnight is the lock's end, so the lock is over, but the popup has only run a frame and was
    // not opened again. The old course is still shown and its taken prize keeps both buttons
    // hidden.
    w.SetClock(2024, 3, 18, 0, 0, 0);
    w.Frame();
    EXPECT_FALSE(w.PlayShown() || w.ClaimShown());
    w.Course().Play();
    EXPECT_EQ(w.tables, 0);
}

TEST(DailyCoursePopup, ThePrizeShowsOnlyItsAmountsThatAreNotZero) {
    // In the prize's initialiser the coins come first, the crystals second and the tickets fourth,
    // while texts has them side by side.
    struct Case {
        DailyCourseReward prize;
        std::array<const char*, 3> texts;  // coin, crystal, ticket; null: hidden
    };
    const Case cases[] = {{{0, 20, 0, 1, 100}, {nullptr, "20", "1"}},
                          {{12345, 0, 0, 0, 100}, {"12,345", nullptr, nullptr}},
                          {{300, 20, 0, 1, 100}, {"300", "20", "1"}}};
    for (const Case& c : cases) {
        CourseWorld w;
        // A single prize leaves the draw no choice. It must be in place before Start.
        w.courseTables.rewards = {c.prize};
        w.Start();
        w.Open();
        Node& panel = *w.Course().tooltipPanel;
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // Amount i is child i and its companion is child i + 3, so coins use children 0 and 3.
            // The two must show or hide together.
            EXPECT_EQ(panel.Child(i)->active(), c.texts[i] != nullptr);
            EXPECT_EQ(panel.Child(i + 3)->active(), c.texts[i] != nullptr);
            if (c.texts[i]) {
                EXPECT_EQ(panel.Child(i)->Text(), c.texts[i]);
            }
        }
    }
}

TEST(DailyCoursePopup, TheProgressMarksTheWonStagesAndTheShownOne) {
    struct Case {
        std::vector<std::size_t> won;
        int shown;
        float fill;
    };
    // The bar follows the first two stages: 0.5 for stage 0 won, 0.9 once stage 1 is won, even
    // without stage 0, and nothing for stage 2 alone. The shown stage is the first not won, or the
    // last when all three are.
    const Case cases[] = {{{}, 0, 0},     {{0}, 1, 0.5f}, {{0, 1}, 2, 0.9f},
                          {{1}, 0, 0.9f}, {{2}, 0, 0},    {{0, 1, 2}, 2, 0.9f}};
    for (const Case& c : cases) {
        CourseWorld w;
        w.Start();
        w.Open();
        for (const std::size_t stage : c.won)
            w.Win(stage);
        w.Open();
        DailyCoursePopupController& popup = w.Course();
        EXPECT_EQ(popup.index, c.shown);
        EXPECT_FLOAT_EQ(popup.progressBar->fillAmount, c.fill);
        for (std::size_t i = 0; i < 3; ++i) {
            // The marks follow each stage's own result and not the bar: with stage 2 alone won,
            // its mark is lit while the bar is empty.
            const bool won = std::find(c.won.begin(), c.won.end(), i) != c.won.end();
            EXPECT_EQ(popup.completeList[i]->active(), won) << i;
            EXPECT_TRUE((static_cast<int>(i) == c.shown ? popup.looks.selectPointer
                                                        : popup.looks.defaultPointer)
                            .On(*popup.courseList[i]))
                << i;
        }
    }
}

}  // namespace
}  // namespace spades

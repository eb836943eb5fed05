// The daily course and the gift wheel in the whole application: a stage played from the menu
// opens a match of the drawn kind, its win is claimed from the course, a loss wipes the
// course's progress and locks it; a spin of the wheel pays its prize; both log their events
// to the analytics file; a refused table leaves its button greyed; --open shows either.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/AppWorld.h"
#include "platform/LogCapture.h"
#include "platform/TempDir.h"

namespace spades {
namespace {

using test::AppWorld;

// Each test builds one of these. The constructor starts the app, and taps on the menu's buttons
// may follow at once.
struct DailyApp : AppWorld {
    explicit DailyApp(AppOptions o = {}) { StartReturning(std::move(o)); }
    // The table's match ends with these scores; the result runs and a win is claimed.
    void EndMatch(std::array<std::int32_t, 4> points) {
        // The scores and the game-over flag are set by hand in place of playing rounds, and must
        // be in before SetDeadPanel runs the result. The player's score comes first: {500, 0, 0,
        // 0} is a win and {0, 500, 0, 0} a loss.
        app->game.teamPoint = points;
        app->game.gameOver = true;
        app->result.SetDeadPanel();
        app->result.AddReward();
        app->scenes.LoadScene("MainMenu");
        ToScene("MainMenu");
    }
    // Plays the stage the popup shows.
    const LevelProfile& PlayShownStage() {
        // The course popup must already be open on a stage that can be played.
        Tap("CoursePlayButton");
        ToScene("MainScene");
        // Levels count from 1 and the list from 0, so level 2 reads entry 1. The result refers to
        // the course's live state, not to a copy.
        return app->dailyCourse.state
            .dailyCourseDataList[static_cast<std::size_t>(app->game.kind.courseLevel - 1)];
    }
};

TEST(DailyMenu, AStagePlayedFromTheMenuIsAMatchOfItsKindWhoseWinIsClaimedFromTheCourse) {
    DailyApp w;
    w.Tap("DailyButton");
    ASSERT_TRUE(w.Present("CoursePlayButton"));
    const LevelProfile& stage = w.PlayShownStage();
    EXPECT_EQ(w.app->game.kind.courseLevel, 1);
    EXPECT_TRUE(w.app->game.kind.isPlayDailyCourse);
    EXPECT_EQ(w.app->game.gameMode, stage.mode);
    EXPECT_EQ(w.app->game.CurrentProfile().targetPoint, stage.targetPoint);
    EXPECT_EQ(w.app->game.CurrentProfile().bot2, stage.bot2);

    // The store's key is one behind the level: winning stage 1 sets Level0.
    w.EndMatch({500, 0, 0, 0});
    EXPECT_EQ(w.app->store.GetText("Level0"), "True");
    w.Tap("DailyButton");
    EXPECT_TRUE(w.Present("CoursePlayButton")) << "stage 2 is shown, to be played";
    // The popup has moved on to stage 2, so the test steps back to the won stage to reach its
    // claim button.
    w.Tap("CourseLast");
    // A copy, because the claim changes the live data it is compared with.
    const PlayerData before = w.app->data.data;
    w.Tap("CourseClaimButton");
    const DailyCourseReward& prize = w.app->dailyCourse.state.dailyCourseReward;
    EXPECT_EQ(w.app->data.data.coin, before.coin + prize.coinReward);
    EXPECT_EQ(w.app->data.data.crystal, before.crystal + prize.cashReward);
    EXPECT_EQ(w.app->data.data.ticket, before.ticket + prize.ticketReward);
    EXPECT_TRUE(w.Present("timePanel"));
    const std::string events = w.Analytics();
    for (const char* name : {"\"DailyCourse\"", "\"DailyCourseWin\""})
        EXPECT_NE(events.find(name), std::string::npos) << name;
}

TEST(DailyMenu, AStageLostAfterAWonOneLeavesBothUnwonAndTheCourseLocked) {
    DailyApp w;
    w.Tap("DailyButton");
    w.PlayShownStage();
    w.EndMatch({500, 0, 0, 0});
    w.Tap("DailyButton");
    // This call also opens the match, so the level can be checked only after it.
    EXPECT_EQ(w.PlayShownStage().isPlayed, false);
    EXPECT_EQ(w.app->game.kind.courseLevel, 2);
    w.EndMatch({0, 500, 0, 0});
    EXPECT_FALSE(w.app->game.kind.hasLoseDailyCourse) << "the menu has reset the course";
    EXPECT_EQ(w.app->store.GetText("Level0"), "False");
    EXPECT_EQ(w.app->store.GetText("Level1"), "False");
    w.Tap("DailyButton");
    EXPECT_TRUE(w.Present("timePanel"));
    EXPECT_FALSE(w.Present("CoursePlayButton") || w.Present("CourseClaimButton"));
    const auto left = w.app->dailyCourse.LockLeft();
    // Some time has passed since the loss, so the six-hour lock is checked as a range: 5 h 59 min
    // passes, 5 h does not.
    EXPECT_GT(left, std::chrono::hours(5));
    EXPECT_LE(left, std::chrono::hours(6));
    EXPECT_NE(w.Analytics().find("\"DailyCourseLose\""), std::string::npos);
}

TEST(DailyMenu, TheGiftButtonOpensTheWheelWhoseSpinPaysItsPrize) {
    DailyApp w;
    w.Tap("GiftButton");
    ASSERT_TRUE(w.Present("GiftSpinButton"));
    w.Tap("GiftSpinButton");
    // The frame limit makes a wheel that doesn't stop fail the assertion below instead of hanging
    // the run.
    for (int frame = 0; frame < 5000 && !w.Present("GiftTake"); ++frame)
        w.app->Frame();
    ASSERT_TRUE(w.Present("GiftTake"));
    const PlayerData before = w.app->data.data;
    w.Tap("GiftTake");
    const PlayerData& after = w.app->data.data;
    // The prize may be of any of the three kinds, so the gains are summed: 0 coins, 2 crystals and
    // 0 tickets give 2.
    EXPECT_GT((after.coin - before.coin) + (after.crystal - before.crystal) +
                  (after.ticket - before.ticket),
              0);
    EXPECT_NE(w.Analytics().find("\"RollLuckyWheel\""), std::string::npos);
}

TEST(DailyMenu, ARefusedTableLeavesItsButtonGreyedAndTheGameRunning) {
    test::TempDir assets;
    std::filesystem::copy(SPADES_ASSET_DIR, assets.path, std::filesystem::copy_options::recursive);
    // Valid JSON with a single field, written over the copy so that the shipped assets stay as
    // they are. The temporary stream closes at the end of the statement, before the app starts.
    std::ofstream(assets.path / "daily-course.json") << R"({"dailyCourseLockTime": 6})";
    ::setenv("SPADES_ASSETS", assets.path.c_str(), 1);
    // Capture has to begin before the app starts, or the refusal logged during the start would be
    // missed.
    test::LogCapture log;
    DailyApp w;
    ::unsetenv("SPADES_ASSETS");
    int refusals = 0;
    for (const std::string& line : log.Lines())
        refusals += line.find("daily-course.json") != std::string::npos;
    EXPECT_EQ(refusals, 1);
    EXPECT_FALSE(w.Find("DailyButton").button->interactable);
    w.Tap("DailyButton");
    // The tap on the greyed button must not even create the popup's nodes.
    EXPECT_EQ(w.app->scenes.Find("CoursePlayButton"), nullptr);
    EXPECT_TRUE(w.Find("GiftButton").button->interactable);
    w.Tap("GiftButton");
    EXPECT_TRUE(w.Present("GiftSpinButton"));
}

TEST(DailyMenu, OpenShowsEitherPopupOnTheFirstMenu) {
    for (const char* popup : {"daily", "gift"}) {
        AppOptions o;
        o.openPopup = popup;
        // A new app for each popup, with no tap before the check: the option alone has to open it.
        DailyApp w(o);
        EXPECT_TRUE(
            w.Present(std::string_view(popup) == "daily" ? "CoursePlayButton" : "GiftSpinButton"))
            << popup;
    }
}

}  // namespace
}  // namespace spades

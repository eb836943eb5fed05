// The daily course's stage flags and lock in the key-value state.
#include <gtest/gtest.h>

#include "features/DailyCourse.h"
#include "profile/ProfileWorld.h"

namespace spades {
namespace {

using namespace test;

// Each test gets its own empty store, a clock stopped at 10:05:42.123 and a course of three
// stages, all unplayed, so a flag that turns true was set by the test or read from the store.
class DailyCourseFlags : public ::testing::Test {
  protected:
    void SetUp() override {
        course.state.dailyCourseDataList = {SampleLevel(0), SampleLevel(1), SampleLevel(2)};
        for (auto& stage : course.state.dailyCourseDataList)
            stage.isPlayed = false;
    }
    std::vector<bool> Played() const {
        std::vector<bool> played;
        for (const auto& stage : course.state.dailyCourseDataList)
            played.push_back(stage.isPlayed);
        return played;
    }

    // The store and the clock stand before the course because members are built in order of
    // declaration and the course takes both.
    MemoryKeyValueStore store;
    FixedWallClock clock{MakeDateTime(2024, 3, 17, 10, 5, 42, 123)};
    DailyCourse course{store, clock};
};

TEST_F(DailyCourseFlags, FirstReadWritesTheStagesAndStampsTheLock) {
    // "Level1" decides whether flags are stored; a lone "Level0" is rewritten.
    store.SetText("Level0", "True");
    // Only the middle stage is played, so False, True, False shows that each flag lands under its
    // own index.
    course.state.dailyCourseDataList[1].isPlayed = true;
    course.GetDailyCourseCampaignData();
    EXPECT_EQ(store.GetText("Level0"), "False");
    EXPECT_EQ(store.GetText("Level1"), "True");
    EXPECT_EQ(store.GetText("Level2"), "False");
    EXPECT_EQ(Played(), (std::vector<bool>{false, true, false}));
    // The stored text holds whole seconds; the clock's 123 ms are gone from the lock in memory
    // too.
    EXPECT_EQ(store.GetText("DailyCourseLockTime"), "2024-03-17 10:05:42");
    EXPECT_EQ(course.state.dailyCourseDelayTime, MakeDateTime(2024, 3, 17, 10, 5, 42));
}

TEST_F(DailyCourseFlags, StoredFlagsAreReadWithoutRegardToCase) {
    // "yes" reads as not played: of these texts only "true", in whatever case, counts.
    const std::pair<const char*, bool> cases[] = {{"True", true},   {"true", true},
                                                  {"TRUE", true},   {"False", false},
                                                  {"false", false}, {"yes", false}};
    for (const auto& [text, played] : cases) {
        store.SetText("Level0", text);
        store.SetText("Level1", text);
        store.SetText("Level2", "False");
        store.SetText("DailyCourseLockTime", "2024-03-18 00:00:00");
        course.GetDailyCourseCampaignData();
        EXPECT_EQ(Played(), (std::vector<bool>{played, played, false})) << text;
        EXPECT_EQ(course.state.dailyCourseDelayTime, MakeDateTime(2024, 3, 18));
    }
}

TEST_F(DailyCourseFlags, UnreadableLockTimeStartsNow) {
    // A stored "Level1" sends the read down the path that parses the lock; text in another date
    // form fails there, and the current time is used and written back.
    store.SetText("Level1", "False");
    store.SetText("DailyCourseLockTime", "3/18/2024 12:00:00 AM");
    course.GetDailyCourseCampaignData();
    EXPECT_EQ(course.state.dailyCourseDelayTime, MakeDateTime(2024, 3, 17, 10, 5, 42));
    EXPECT_EQ(store.GetText("DailyCourseLockTime"), "2024-03-17 10:05:42");
}

TEST_F(DailyCourseFlags, SaveWritesFlagsAndOnlyALockThatWasSet) {
    course.state.dailyCourseDataList[2].isPlayed = true;
    course.SaveDailyCourseCampaignData();
    EXPECT_EQ(store.GetText("Level2"), "True");
    EXPECT_EQ(store.GetText("Level0"), "False");
    EXPECT_FALSE(store.Has("DailyCourseLockTime"));

    course.state.dailyCourseDelayTime = MakeDateTime(2024, 3, 17, 13, 0, 0);
    course.SaveDailyCourseCampaignData();
    EXPECT_EQ(store.GetText("DailyCourseLockTime"), "2024-03-17 13:00:00");
    // The flags in memory are cleared first, so the played third stage can only come back from the
    // store.
    for (auto& stage : course.state.dailyCourseDataList)
        stage.isPlayed = false;
    course.GetDailyCourseCampaignData();
    EXPECT_EQ(Played(), (std::vector<bool>{false, false, true}));
}

TEST_F(DailyCourseFlags, LossLocksTheCourseForItsLockTimeFromNow) {
    course.state.dailyCourseLockTime = 6.5f;
    course.state.dailyCourseDataList[0].isPlayed = true;
    course.LockAfterLoss();
    // 10:05:42.123 plus 6.5 hours is 16:35:42.123. Memory keeps the milliseconds and the stored
    // text drops them; the loss also saves the stage flags.
    EXPECT_EQ(course.state.dailyCourseDelayTime, MakeDateTime(2024, 3, 17, 16, 35, 42, 123));
    EXPECT_EQ(store.GetText("DailyCourseLockTime"), "2024-03-17 16:35:42");
    EXPECT_EQ(store.GetText("Level0"), "True");
}

}  // namespace
}  // namespace spades

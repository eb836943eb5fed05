// What a match writes into the profile: the weekly challenge's ticket when the table opens,
// and the locks of a secret level or daily-course stage left when the app closes.
#include <gtest/gtest.h>

#include "features/DailyCourse.h"
#include "profile/ProfileWorld.h"
#include "support/MatchWorld.h"

namespace spades {
namespace {

struct MatchWithProfile : testing::Test {
    MatchWithProfile() {
        profiles.StoreReturningPlayer(test::SampleProfile(3));
        manager = profiles.Make();
        manager->secretCampaignLockTime = 2.5f;
        course.state.dailyCourseLockTime = 6.0f;
        match.game.dataManager = manager.get();
        match.game.dailyCourse = &course;
    }
    test::ProfileWorld profiles;
    std::unique_ptr<DataManager> manager;
    DailyCourse course{profiles.store, profiles.clock};
    test::MatchWorld match;
};

TEST_F(MatchWithProfile, OpeningAWeeklyChallengeCostsOneTicketAndSaves) {
    const int tickets = manager->data.ticket;
    match.game.isWeeklyChallenge = true;
    match.Open(GameMode::ClassicSolo);
    EXPECT_EQ(manager->data.ticket, tickets - 1);
    EXPECT_EQ(profiles.Saved()->ticket, tickets - 1);
    match.game.isWeeklyChallenge = false;
    match.game.OnSceneLoaded("MainScene");
    EXPECT_EQ(manager->data.ticket, tickets - 1);
}

TEST_F(MatchWithProfile, QuittingDuringASecretLevelLocksItAsLost) {
    LevelProfile& entry = manager->data.profileList[1];
    entry.isSecret = true;
    entry.lastGameWon = true;
    match.game.levelProfile = &entry;
    match.Open(GameMode::ClassicSolo);
    match.game.OnApplicationQuit();
    EXPECT_FALSE(entry.lastGameWon);
    EXPECT_EQ(entry.timeLock, "2024-03-17 12:35:42");  // 10:05:42 plus 2.5 hours
    const auto saved = profiles.Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->profileList[1], entry);
}

TEST_F(MatchWithProfile, QuittingDuringADailyCourseStageLocksTheCourse) {
    match.game.levelProfile = &match.profile;
    match.game.isPlayDailyCourse = true;
    match.Open(GameMode::ClassicTeam);
    match.game.OnApplicationQuit();
    EXPECT_TRUE(match.game.hasLoseDailyCourse);
    EXPECT_FALSE(match.game.isPlayDailyCourse);
    EXPECT_EQ(profiles.store.GetText("DailyCourseLockTime"), "2024-03-17 16:05:42");
}

TEST_F(MatchWithProfile, QuittingAwayFromTheTableChangesNothing) {
    LevelProfile& entry = manager->data.profileList[0];
    entry.isSecret = true;
    entry.lastGameWon = true;
    match.game.levelProfile = &entry;
    match.game.isPlayDailyCourse = true;
    match.Open(GameMode::ClassicSolo);
    match.game.OnSceneLoaded("MainMenu");
    match.game.OnApplicationQuit();
    EXPECT_TRUE(entry.lastGameWon);
    EXPECT_FALSE(match.game.hasLoseDailyCourse);
    EXPECT_FALSE(profiles.store.Has("DailyCourseLockTime"));
}

}  // namespace
}  // namespace spades

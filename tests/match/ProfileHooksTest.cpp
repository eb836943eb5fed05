// What a match writes into the profile: the weekly challenge's ticket when the table opens,
// and the locks of a secret level or daily-course stage left when the app closes.
#include <gtest/gtest.h>

#include "profile/ProfileWorld.h"
#include "support/MatchWorld.h"

namespace spades {
namespace {

struct MatchWithProfile : testing::Test {
    MatchWithProfile() {
        profiles.StoreReturningPlayer(test::SampleProfile(3));
        manager = profiles.Make();
        manager->secretCampaignLockTime = 2.5f;
        match.game.dataManager = manager.get();
    }
    test::ProfileWorld profiles;
    std::unique_ptr<DataManager> manager;
    test::MatchWorld match;
};

TEST_F(MatchWithProfile, OpeningAWeeklyChallengeCostsOneTicketAndSaves) {
    const int tickets = manager->data.ticket;
    match.game.kind.isWeeklyChallenge = true;
    match.Open(GameMode::ClassicSolo);
    EXPECT_EQ(manager->data.ticket, tickets - 1);
    EXPECT_EQ(profiles.Saved()->ticket, tickets - 1);
    match.game.kind.isWeeklyChallenge = false;
    match.game.OnSceneLoaded("MainScene");
    EXPECT_EQ(manager->data.ticket, tickets - 1);
}

TEST_F(MatchWithProfile, QuittingDuringASecretLevelLocksItAsLost) {
    LevelProfile& entry = manager->data.profileList[1];
    entry.isSecret = true;
    entry.lastGameWon = true;
    match.game.kind.campaignIndex = 1;
    match.Open(GameMode::ClassicSolo);
    match.game.OnApplicationQuit();
    EXPECT_FALSE(entry.lastGameWon);
    EXPECT_EQ(entry.timeLock, "2024-03-17 12:35:42");  // 10:05:42 plus 2.5 hours
    const auto saved = profiles.Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->profileList[1], entry);
}

// A cloud merge replaces the whole profile while the match runs: the campaign list the match
// was opened from is gone, and the lock must land in the list that replaced it.
TEST_F(MatchWithProfile, ASecretLevelIsLockedInTheProfileThatReplacedTheOneItOpenedFrom) {
    LevelProfile& entry = manager->data.profileList[1];
    entry.isSecret = true;
    entry.lastGameWon = true;
    match.game.kind.campaignIndex = 1;
    match.Open(GameMode::ClassicSolo);
    PlayerData cloud = manager->data;
    cloud.coin += 5;
    manager->SetPlayerData(cloud);
    match.game.OnApplicationQuit();
    const LevelProfile& now = manager->data.profileList[1];
    EXPECT_FALSE(now.lastGameWon);
    EXPECT_EQ(now.timeLock, "2024-03-17 12:35:42");
    const auto saved = profiles.Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->profileList[1], now);
}

// The course itself is locked by its owner when the controller says a stage was lost.
TEST_F(MatchWithProfile, QuittingDuringADailyCourseStageMarksItLost) {
    match.game.kind.isPlayDailyCourse = true;
    match.Open(GameMode::ClassicTeam);
    EXPECT_TRUE(match.game.OnApplicationQuit());
    EXPECT_TRUE(match.game.kind.hasLoseDailyCourse);
    EXPECT_FALSE(match.game.kind.isPlayDailyCourse);
}

TEST_F(MatchWithProfile, QuittingAwayFromTheTableChangesNothing) {
    LevelProfile& entry = manager->data.profileList[0];
    entry.isSecret = true;
    entry.lastGameWon = true;
    match.game.kind.campaignIndex = 0;
    match.game.kind.isPlayDailyCourse = true;
    match.Open(GameMode::ClassicSolo);
    match.game.OnSceneLoaded("MainMenu");
    EXPECT_FALSE(match.game.OnApplicationQuit());
    EXPECT_TRUE(entry.lastGameWon);
    EXPECT_FALSE(match.game.kind.hasLoseDailyCourse);
}

}  // namespace
}  // namespace spades

// What a match writes into the profile: the weekly challenge's ticket when the table opens,
// and the lock of a secret level lost or left (the match's result runs it).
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

TEST_F(MatchWithProfile, ALostSecretLevelIsLockedAndACourseStageMarkedLost) {
    LevelProfile& entry = manager->data.profileList[1];
    entry.isSecret = true;
    entry.lastGameWon = true;
    match.game.kind.campaignIndex = 1;
    match.Open(GameMode::ClassicSolo);
    EXPECT_FALSE(match.game.LockAfterLoss());
    EXPECT_FALSE(entry.lastGameWon);
    EXPECT_EQ(entry.timeLock, "2024-03-17 12:35:42");  // 10:05:42 plus 2.5 hours
    const auto saved = profiles.Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->profileList[1], entry);
    match.game.kind.campaignIndex = -1;
    match.game.kind.isPlayDailyCourse = true;
    EXPECT_TRUE(match.game.LockAfterLoss());
    EXPECT_TRUE(match.game.kind.hasLoseDailyCourse);
}

}  // namespace
}  // namespace spades

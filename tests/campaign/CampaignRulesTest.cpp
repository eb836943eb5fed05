// The campaign's rules on the test campaign: requirements, open levels, the tier a level opens
// on, play permission and the timed locks of secret levels.
#include <gtest/gtest.h>

#include "campaign/CampaignRules.h"
#include "campaign/CampaignWorld.h"
#include "match/GameController.h"

namespace spades {
namespace {

using namespace test::entry;
using test::CampaignWorld;

TEST(CampaignRules, RequirementsCountFromTheNamedLevelsFirstEntryOrTheStars) {
    PlayerData p;
    p.profileList = test::TestCampaignList();
    const LevelProfile& stage1 = p.profileList[kLevel2Easy];  // Stage 1
    const LevelProfile& stars12 = p.profileList[kLevel4Easy];
    EXPECT_FALSE(RequirementMet(stage1, p));
    // Level 1's Easy entry won, its Normal entry not: met.
    p.profileList[kLevel1Easy].isPlayed = true;
    EXPECT_TRUE(RequirementMet(stage1, p));
    // Only a later tier won does not count.
    p.profileList[kLevel1Easy].isPlayed = false;
    p.profileList[kLevel1Normal].isPlayed = true;
    EXPECT_FALSE(RequirementMet(stage1, p));
    LevelProfile nowhere = stage1;
    nowhere.amountOfRequire = 99;
    EXPECT_FALSE(RequirementMet(nowhere, p));
    p.star = 11;
    EXPECT_FALSE(RequirementMet(stars12, p));
    p.star = 12;
    EXPECT_TRUE(RequirementMet(stars12, p));
}

TEST(CampaignRules, ALevelIsOpenWhenItsFirstEntryIsWonOrItsRequirementMet) {
    PlayerData p;
    p.profileList = test::TestCampaignList();
    EXPECT_TRUE(LevelUnlocked(p, 1));  // Star 0
    EXPECT_FALSE(LevelUnlocked(p, 2));
    EXPECT_FALSE(LevelUnlocked(p, 4));
    EXPECT_FALSE(LevelUnlocked(p, 5));
    EXPECT_FALSE(LevelUnlocked(p, 99));
    // A won first entry keeps its level open whatever the requirement says.
    p.profileList[kLevel4Easy].isPlayed = true;
    EXPECT_TRUE(LevelUnlocked(p, 4));
    p.star = 5;
    EXPECT_TRUE(LevelUnlocked(p, 5));
}

TEST(CampaignRules, ALevelOpensOnItsFirstTierNotWonAndStaysOnHardOnceAllAre) {
    struct Case {
        std::vector<std::size_t> won;
        std::int32_t level;
        std::optional<std::size_t> opens;
    };
    const Case cases[] = {
        {{}, 1, kLevel1Easy},
        {{kLevel1Easy}, 1, kLevel1Normal},
        {{kLevel1Easy, kLevel1Normal}, 1, kLevel1Hard},
        {{kLevel1Easy, kLevel1Normal, kLevel1Hard}, 1, kLevel1Hard},
        {{kLevel1Normal}, 1, kLevel1Easy},
        {{}, 3, kSecret3},
        {{kSecret3}, 3, kSecret3},
        {{}, 42, std::nullopt},
    };
    for (const Case& c : cases) {
        PlayerData p;
        p.profileList = test::TestCampaignList();
        for (const std::size_t i : c.won)
            p.profileList[i].isPlayed = true;
        EXPECT_EQ(ChosenEntry(p, c.level), c.opens) << "level " << c.level << ", " << c.won.size();
    }
}

TEST(CampaignRules, OrdinaryEntriesNeedTheirRequirementAndSecretOnesTheirLockRunOutToo) {
    PlayerData p;
    p.profileList = test::TestCampaignList();
    const DateTime ten = MakeDateTime(2024, 3, 17, 10);
    LevelProfile& secret = p.profileList[kSecret3];  // Stage 2
    secret.timeLock = FormatDateTime(ten);
    EXPECT_FALSE(MayPlay(p.profileList[kLevel2Easy], p, ten));
    EXPECT_FALSE(MayPlay(secret, p, ten));
    p.profileList[kLevel1Easy].isPlayed = true;
    p.profileList[kLevel2Easy].isPlayed = true;
    EXPECT_TRUE(MayPlay(p.profileList[kLevel2Easy], p, ten));
    EXPECT_TRUE(MayPlay(secret, p, ten));  // at the lock's end exactly
    secret.timeLock = FormatDateTime(HoursAfter(ten, 1));
    EXPECT_FALSE(MayPlay(secret, p, ten));
    secret.timeLock.clear();  // never opened: nothing locks it
    EXPECT_TRUE(MayPlay(secret, p, ten));
    secret.timeLock = "soon";  // not a date-time: nothing locks it either
    EXPECT_TRUE(MayPlay(secret, p, ten));
}

// The loss path the table takes: the match controller locks the entry it plays.
TEST(CampaignRules, ASecretLevelLostAtTenWithATwoHourLockIsPlayableAtTwelve) {
    CampaignWorld w([](std::vector<LevelProfile>& l) {
        l[kLevel1Easy].isPlayed = true;
        l[kLevel2Easy].isPlayed = true;
    });
    w.data->secretCampaignLockTime = 2;
    VirtualClock clock;
    FrameLoop loop(clock);
    Random random;
    MemoryKeyValueStore store;
    GameController game(loop, random, store, ComputerPlayers{});
    game.dataManager = w.data.get();
    game.kind.campaignIndex = static_cast<std::int32_t>(kSecret3);

    w.Clock().Set(MakeDateTime(2024, 3, 17, 10));
    game.LockAfterLoss();
    const LevelProfile& secret = w.List()[kSecret3];
    EXPECT_FALSE(secret.lastGameWon);
    w.Clock().Set(MakeDateTime(2024, 3, 17, 11, 59, 59));
    EXPECT_FALSE(MayPlay(secret, w.data->data, w.Clock().Now()));
    w.Clock().Set(MakeDateTime(2024, 3, 17, 12));
    EXPECT_TRUE(MayPlay(secret, w.data->data, w.Clock().Now()));
    // ... as long as its requirement still holds.
    w.List()[kLevel2Easy].isPlayed = false;
    EXPECT_FALSE(MayPlay(secret, w.data->data, w.Clock().Now()));
}

TEST(CampaignRules, OnlyTheFirstWinOfASecretLevelSetsItsWinLock) {
    std::vector<LevelProfile> list = test::TestCampaignList();
    LevelProfile& secret = list[kSecret3];
    const DateTime ten = MakeDateTime(2024, 3, 17, 10);
    const auto end = LockAfterWin(secret, ten, 24);
    ASSERT_TRUE(end);
    EXPECT_EQ(*end, MakeDateTime(2024, 3, 18, 10));
    EXPECT_TRUE(secret.lastGameWon);
    EXPECT_EQ(secret.timeLock, "2024-03-18 10:00:00");
    // Its prize claimed, later wins leave the lock alone, and a lost match's lock too.
    secret.isPlayed = true;
    secret.lastGameWon = false;
    secret.timeLock = "2024-03-19 08:00:00";
    EXPECT_FALSE(LockAfterWin(secret, HoursAfter(ten, 30), 24));
    EXPECT_FALSE(secret.lastGameWon);
    EXPECT_EQ(secret.timeLock, "2024-03-19 08:00:00");
    // An ordinary entry has no lock.
    LevelProfile& ordinary = list[kLevel1Easy];
    EXPECT_FALSE(LockAfterWin(ordinary, ten, 24));
    EXPECT_EQ(ordinary, test::TestCampaignList()[kLevel1Easy]);
}

TEST(CampaignRules, TimeLeftShowsHoursOfTheDayMinutesAndSecondsWithoutLeadingZeros) {
    using namespace std::chrono;
    const std::pair<milliseconds, const char*> cases[] = {
        {hours(30), "6:0:0"},
        {hours(1) + minutes(5) + seconds(9), "1:5:9"},
        {hours(23) + minutes(59) + seconds(59) + milliseconds(999), "23:59:59"},
        {hours(24), "0:0:0"},
        {milliseconds(999), "0:0:0"},
        {minutes(10) + seconds(30), "0:10:30"},
    };
    for (const auto& [left, text] : cases)
        EXPECT_EQ(TimeLeftText(left), text) << left.count();
}

}  // namespace
}  // namespace spades

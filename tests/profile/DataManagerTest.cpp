// The profile owner's start-up, new players, the cloud merge and the daily-course flags.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ProfileWorld.h"
#include "profile/StateKeys.h"

namespace spades {
namespace {

using namespace test;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

TEST(StartUp, FirstRunTestReadsTheSaveFileAndTheOpenMark) {
    struct Case {
        bool file;
        std::optional<std::string> open;  // IsFirstTimeOpen; nullopt: never written
        bool firstRun;
    };
    const Case cases[] = {{false, "false", true}, {true, std::nullopt, true}, {true, "", true},
                          {true, "true", true},   {true, "false", false},     {true, "1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " " << c.open.value_or("(none)"));
        ProfileWorld world;
        if (c.file) world.WriteSaveText(Base64Encode(ProfileJson(SampleProfile())));
        if (c.open) world.store.SetText("IsFirstTimeOpen", *c.open);
        auto dm = world.Make();
        EXPECT_EQ(dm->IsFirstRun(), c.firstRun);
        // A returning player is loaded at creation; a first run loads nothing.
        EXPECT_EQ(dm->data == SampleProfile(), !c.firstRun);
        const std::vector<std::string> returning = {"keepScreenOn", "syncCampaign"};
        EXPECT_EQ(world.hooks, c.firstRun ? std::vector<std::string>{"keepScreenOn"} : returning);
    }
}

TEST(StartUp, ReturningPlayerGetsThePicturesOfTheItemsInUse) {
    ProfileWorld world;
    world.StoreReturningPlayer(SampleProfile());  // avatar 1, board 21, card 11
    auto dm = world.Make();
    EXPECT_EQ(dm->avatar, "avatar/1");
    EXPECT_EQ(dm->boardSkin, "board/21");
    EXPECT_EQ(dm->cardSkin, "face/11");
    EXPECT_EQ(dm->cardBack, "back/11");
}

TEST(StartUp, PictureOfAnUnknownItemIsTheStarters) {
    ProfileWorld world;
    PlayerData data = SampleProfile();
    data.currentAvatar.id = 999;
    world.StoreReturningPlayer(data);
    auto dm = world.Make();
    EXPECT_EQ(dm->avatar, "avatar/0");
    EXPECT_EQ(dm->data.currentAvatar.id, 999);  // the stored choice is not rewritten
}

TEST(StartUp, FirstRunSetUpMakesAReturningPlayer) {
    ProfileWorld world;
    world.store.SetText("Email", "");
    auto dm = world.Make();
    ASSERT_TRUE(dm->IsFirstRun());
    dm->SetUpFirstRun();
    EXPECT_THAT(world.hooks, ElementsAre("keepScreenOn", "readCampaignData", "initWeeklyChallenge",
                                         "refreshNameText"));
    EXPECT_EQ(world.store.GetText("IsFirstTimeOpen"), "false");
    EXPECT_FALSE(dm->IsFirstRun());
    const PlayerData created = dm->data;
    dm.reset();

    auto next = world.Make();
    EXPECT_FALSE(next->IsFirstRun());
    EXPECT_EQ(next->data, created);
}

TEST(StartUp, FirstRunKeepsASaveTheLocalStateForgot) {
    ProfileWorld world;
    world.WriteSaveText(Base64Encode(ProfileJson(SampleProfile())));  // no returning-player mark
    auto dm = world.Make();
    ASSERT_TRUE(dm->IsFirstRun());
    LogCapture log;
    dm->SetUpFirstRun();
    const auto aside = world.dir.path / "PlayerData.txt.replaced-2024-03-17T10-05-42";
    EXPECT_EQ(DecodeSave(ReadTextFile(aside).text).profile, SampleProfile());
    EXPECT_EQ(world.Saved()->playerName, "ID170542123");
    EXPECT_EQ(world.Saved()->coin, 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], ::testing::HasSubstr("moved aside"));
}

TEST(StartUp, OneInstanceIsRegisteredAndReleased) {
    ProfileWorld world;
    ASSERT_EQ(DataManager::_instance, nullptr);
    {
        auto first = world.Make();
        auto second = world.Make();
        EXPECT_EQ(DataManager::_instance, first.get());
        second.reset();
        EXPECT_EQ(DataManager::_instance, first.get());
    }
    EXPECT_EQ(DataManager::_instance, nullptr);
}

TEST(NewPlayer, IdentifierIsDayMinuteSecondAndMillisecond) {
    struct Case {
        DateTime at;
        const char* id;
    };
    const Case cases[] = {
        {MakeDateTime(2024, 3, 17, 10, 5, 42, 123), "ID170542123"},
        // No hour and no month: these give the same identifier.
        {MakeDateTime(2024, 3, 17, 23, 5, 42, 123), "ID170542123"},
        {MakeDateTime(2025, 11, 17, 0, 5, 42, 123), "ID170542123"},
        {MakeDateTime(2024, 1, 1, 0, 0, 0, 7), "ID010000007"},
        {MakeDateTime(2024, 12, 31, 23, 59, 59, 999), "ID315959999"},
    };
    for (const Case& c : cases) {
        ProfileWorld world;
        world.clock.Set(c.at);
        auto dm = world.Make();
        dm->GenerateID();
        EXPECT_EQ(dm->data.playerName, c.id);
        EXPECT_EQ(world.store.GetText("Email"), c.id);
        const std::string id = c.id;
        EXPECT_THAT(world.cloud.calls, ElementsAre("account " + id, "upload " + id, "profile " + id,
                                                   "publish " + id + " " + id));
        ASSERT_TRUE(world.Saved());
        EXPECT_EQ(world.Saved()->playerName, c.id);
    }
}

TEST(NewPlayer, NewProfileSetsCurrenciesAndStarterItemsOnly) {
    ProfileWorld world;
    auto dm = world.Make();
    dm->data = SampleProfile();  // stands for the configured template
    dm->data.itemList.clear();
    PlayerData expected = dm->data;
    dm->NewProfile();
    const ItemCatalogues catalogues = TestCatalogues();
    expected.coin = 0;
    expected.ticket = 5;
    expected.crystal = 0;
    expected.chest = 0;
    expected.star = 0;
    expected.currentAvatar = catalogues.AvatarItemData[0];
    expected.currentCard = catalogues.CardItem[0];
    expected.currentBoard = catalogues.BoardItemData[0];
    expected.itemList = {catalogues.AvatarItemData[0], catalogues.CardItem[0],
                         catalogues.BoardItemData[0]};
    EXPECT_EQ(dm->data, expected);
}

TEST(NewPlayer, EmptyCatalogueGivesNoStarterItemsInsteadOfACrash) {
    ProfileWorld world;
    ItemCatalogues catalogues = TestCatalogues();
    catalogues.CardItem.clear();
    auto dm = world.Make(catalogues);
    dm->GenerateID();
    EXPECT_TRUE(dm->data.itemList.empty());
    EXPECT_EQ(dm->data.ticket, 5);
}

TEST(Save, CloudGetsTheSameContentOnlyWithAnAccountKey) {
    ProfileWorld world;
    auto dm = world.Make();
    dm->data = SampleProfile();
    dm->Save();
    EXPECT_TRUE(world.cloud.calls.empty());
    EXPECT_EQ(world.Saved(), SampleProfile());  // local saving never waits for an account

    world.store.SetText("Email", "player@example.com");
    dm->Save();
    EXPECT_THAT(world.cloud.calls,
                ElementsAre("upload player@example.com", "profile player@example.com"));
    EXPECT_EQ(world.cloud.lastUpload, world.SaveText());
    EXPECT_EQ(world.cloud.lastProfile, dm->outputData);
}

TEST(Save, NameThatIsNotUtf8IsWrittenNotThrown) {
    ProfileWorld world;
    auto dm = world.Make();
    dm->SetPlayerID("bad \xff name");
    ASSERT_TRUE(world.Saved());
    EXPECT_EQ(world.Saved()->playerName, "bad \xef\xbf\xbd name");
}

TEST(Save, SetPlayerIDRenamesAndSaves) {
    ProfileWorld world;
    auto dm = world.Make();
    dm->SetPlayerID("ID010203004");
    EXPECT_THAT(world.hooks, ElementsAre("keepScreenOn", "refreshNameText"));
    EXPECT_EQ(world.Saved()->playerName, "ID010203004");
}

struct MergeSide {
    int items, coin, crystal, star, ticket;
};

PlayerData Side(const MergeSide& s, const std::string& name) {
    PlayerData d;
    d.playerName = name;
    for (int i = 0; i < s.items; ++i)
        d.itemList.push_back(Item(ItemType::Avatar, i, name));
    d.coin = s.coin;
    d.crystal = s.crystal;
    d.star = s.star;
    d.ticket = s.ticket;
    d.profileList = {SampleLevel(name.size())};
    d.weeklyTop1Count = static_cast<int>(name.size());
    return d;
}

TEST(Merge, ItemsAndPurchaseCurrenciesGoWithTheLongerItemList) {
    struct Case {
        const char* what;
        MergeSide local, cloud;
        bool localItemsWin;
    };
    const Case cases[] = {
        {"cloud owns fewer", {5, 1200, 30, 14, 2}, {4, 900, 50, 3, 7}, true},
        {"tie", {5, 1200, 30, 14, 2}, {5, 900, 50, 3, 7}, false},
        {"cloud owns more", {2, 1200, 30, 14, 2}, {4, 900, 50, 3, 7}, false},
        {"both empty", {0, 1, 2, 3, 4}, {0, 5, 6, 7, 8}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileWorld world;
        auto dm = world.Make();
        const PlayerData local = Side(c.local, "local");
        const PlayerData cloud = Side(c.cloud, "cloud copy");
        dm->data = local;
        const PlayerData merged = dm->SynchronizeData(cloud);

        PlayerData expected = cloud;  // every other field from the cloud
        expected.profileList = local.profileList;
        expected.star = local.star;
        if (c.localItemsWin) {
            expected.itemList = local.itemList;
            expected.coin = local.coin;
            expected.crystal = local.crystal;
        }
        EXPECT_EQ(merged, expected);
        EXPECT_EQ(dm->data, local);  // the rule alone does not change the live profile
    }
}

TEST(Merge, SetPlayerDataMergesRedrawsAndDoesNotSave) {
    ProfileWorld world;
    world.StoreReturningPlayer(SampleProfile());
    auto dm = world.Make();
    world.hooks.clear();
    PlayerData cloud = SampleProfile(1, 20);
    cloud.currentAvatar = TestCatalogues().AvatarItemData[2];
    cloud.ticket = 99;
    dm->SetPlayerData(cloud);
    EXPECT_EQ(dm->data.ticket, 99);
    EXPECT_EQ(dm->data.profileList, SampleProfile().profileList);
    EXPECT_EQ(dm->avatar, "avatar/2");
    EXPECT_THAT(world.hooks, ElementsAre("showProfileAvatar", "redrawMap"));
    EXPECT_EQ(world.Saved(), SampleProfile());
}

TEST(ConvertName, EveryWhiteSpaceBecomesALineBreak) {
    const std::pair<const char*, const char*> cases[] = {{"Otto Brandt", "Otto\nBrandt"},
                                                         {"Otto  Brandt", "Otto\n\nBrandt"},
                                                         {"Maya", "Maya"},
                                                         {"Felix the Fox", "Felix\nthe\nFox"},
                                                         {"a\tb\nc", "a\nb\nc"},
                                                         {" x ", "\nx\n"},
                                                         {"", ""}};
    for (const auto& [name, lines] : cases)
        EXPECT_EQ(DataManager::ConvertName(name), lines) << name;
}

class DailyCourseFlags : public ::testing::Test {
  protected:
    void SetUp() override {
        dm = world.Make();
        dm->dailyCourseDataList = {SampleLevel(0), SampleLevel(1), SampleLevel(2)};
        for (auto& stage : dm->dailyCourseDataList)
            stage.isPlayed = false;
    }
    std::vector<bool> Played() const {
        std::vector<bool> played;
        for (const auto& stage : dm->dailyCourseDataList)
            played.push_back(stage.isPlayed);
        return played;
    }

    ProfileWorld world;
    std::unique_ptr<DataManager> dm;
};

TEST_F(DailyCourseFlags, FirstReadWritesTheStagesAndStampsTheLock) {
    // "Level1" decides whether flags are stored; a lone "Level0" is rewritten.
    world.store.SetText("Level0", "True");
    dm->dailyCourseDataList[1].isPlayed = true;
    dm->GetDailyCourseCampaignData();
    EXPECT_EQ(world.store.GetText("Level0"), "False");
    EXPECT_EQ(world.store.GetText("Level1"), "True");
    EXPECT_EQ(world.store.GetText("Level2"), "False");
    EXPECT_EQ(Played(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(world.store.GetText("DailyCourseLockTime"), "2024-03-17 10:05:42");
    EXPECT_EQ(dm->dailyCourseDelayTime, MakeDateTime(2024, 3, 17, 10, 5, 42));
}

TEST_F(DailyCourseFlags, StoredFlagsAreReadWithoutRegardToCase) {
    const std::pair<const char*, bool> cases[] = {{"True", true},   {"true", true},
                                                  {"TRUE", true},   {"False", false},
                                                  {"false", false}, {"yes", false}};
    for (const auto& [text, played] : cases) {
        world.store.SetText("Level0", text);
        world.store.SetText("Level1", text);
        world.store.SetText("Level2", "False");
        world.store.SetText("DailyCourseLockTime", "2024-03-18 00:00:00");
        dm->GetDailyCourseCampaignData();
        EXPECT_EQ(Played(), (std::vector<bool>{played, played, false})) << text;
        EXPECT_EQ(dm->dailyCourseDelayTime, MakeDateTime(2024, 3, 18));
    }
}

TEST_F(DailyCourseFlags, UnreadableLockTimeStartsNow) {
    world.store.SetText("Level1", "False");
    world.store.SetText("DailyCourseLockTime", "3/18/2024 12:00:00 AM");
    dm->GetDailyCourseCampaignData();
    EXPECT_EQ(dm->dailyCourseDelayTime, MakeDateTime(2024, 3, 17, 10, 5, 42));
    EXPECT_EQ(world.store.GetText("DailyCourseLockTime"), "2024-03-17 10:05:42");
}

TEST_F(DailyCourseFlags, SaveWritesFlagsAndOnlyALockThatWasSet) {
    dm->dailyCourseDataList[2].isPlayed = true;
    dm->SaveDailyCourseCampaignData();
    EXPECT_EQ(world.store.GetText("Level2"), "True");
    EXPECT_EQ(world.store.GetText("Level0"), "False");
    EXPECT_FALSE(world.store.Has("DailyCourseLockTime"));

    dm->dailyCourseDelayTime = MakeDateTime(2024, 3, 17, 13, 0, 0);
    dm->SaveDailyCourseCampaignData();
    EXPECT_EQ(world.store.GetText("DailyCourseLockTime"), "2024-03-17 13:00:00");
    for (auto& stage : dm->dailyCourseDataList)
        stage.isPlayed = false;
    dm->GetDailyCourseCampaignData();
    EXPECT_EQ(Played(), (std::vector<bool>{false, false, true}));
}

}  // namespace
}  // namespace spades

// The profile owner's start-up, new players, saving and the cloud merge.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "ProfileWorld.h"
#include "platform/FileKeyValueStore.h"
#include "profile/StateKeys.h"

namespace spades {
namespace {

using namespace test;
using ::testing::ElementsAre;

// Follows a DataManager through its life: what it finds at creation, how it sets up a new player,
// when it writes and uploads, and how it merges a copy from the cloud. The save file decides
// between a first run and a returning player, while the key-value store holds the returning-player
// mark and the account key that cloud uploads need. Most tests fill the world first and create the
// owner afterwards, because loading happens in the constructor. File contents, cloud calls, events
// and log lines then show what it did.
TEST(StartUp, AReadableSaveIsNeverAFirstRun) {
    struct Case {
        const char* save;                 // nullptr: no file; "sample": a readable save
        std::optional<std::string> open;  // IsFirstTimeOpen; nullopt: never written
        bool firstRun;
    };
    // The key-value state may be lost or damaged on its own; the save still is the player's,
    // and the returning-player mark is written again.
    const Case cases[] = {{nullptr, "false", true},   {"sample", std::nullopt, false},
                          {"sample", "", false},      {"sample", "true", false},
                          {"sample", "false", false}, {"sample", "1", false},
                          {"damaged", "false", true}, {"damaged", std::nullopt, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.save ? c.save : "none") << " " << c.open.value_or("(none)"));
        ProfileWorld world;
        const bool readable = c.save && std::string_view(c.save) == "sample";
        // Text other than the sample goes into the file unencoded, so the word "damaged" is itself
        // the unreadable save.
        if (c.save)
            world.WriteSaveText(readable ? Base64Encode(ProfileJson(SampleProfile())) : c.save);
        if (c.open) world.store.SetText("IsFirstTimeOpen", *c.open);
        // Both sources must be in place by now, since creation reads them.
        auto dm = world.Make();
        EXPECT_EQ(dm->IsFirstRun(), c.firstRun);
        // A returning player is loaded at creation; a first run loads nothing.
        EXPECT_EQ(dm->data == SampleProfile(), readable);
        const std::string open = c.open.value_or("");
        // The mark is rewritten only beside a readable save, and only when it is empty or "true".
        // The value "1" stays as it is. Beside a missing or damaged save, "false" also stays, yet
        // the run counts as a first one.
        const bool repaired = readable && (open.empty() || open == "true");
        EXPECT_EQ(world.store.GetText("IsFirstTimeOpen"), repaired ? "false" : open);
        EXPECT_TRUE(world.events.empty());
    }
}

TEST(StartUp, ReturningPlayerGetsThePicturesOfTheItemsInUse) {
    ProfileWorld world;
    world.StoreReturningPlayer(SampleProfile());  // avatar 1, board 21, card 11
    auto dm = world.Make();
    // The pictures are looked up during creation, without a call to SetAvatar, SetBoard or
    // SetCard. A card has two of them, face and back.
    EXPECT_EQ(dm->avatar, "avatar/1");
    EXPECT_EQ(dm->boardSkin, "board/21");
    EXPECT_EQ(dm->cardSkin, "face/11");
    EXPECT_EQ(dm->cardBack, "back/11");
}

TEST(StartUp, PictureOfAnUnknownItemIsTheStarters) {
    ProfileWorld world;
    PlayerData data = SampleProfile();
    // No test catalogue has this id, so the lookup falls back to the first avatar's picture.
    data.currentAvatar.id = 999;
    world.StoreReturningPlayer(data);
    auto dm = world.Make();
    EXPECT_EQ(dm->avatar, "avatar/0");
    EXPECT_EQ(dm->data.currentAvatar.id, 999);  // the stored choice is not rewritten
}

TEST(StartUp, FirstRunSetUpMakesAReturningPlayer) {
    ProfileWorld world;
    // An empty key stands for a player without an account yet.
    world.store.SetText("Email", "");
    auto dm = world.Make();
    ASSERT_TRUE(dm->IsFirstRun());
    // The features put their starting state into the profile before its first save.
    auto campaign = dm->events.newPlayer.Subscribe([&](const NewPlayer&) {
        // Runs inside SetUpFirstRun, before anything is on disk. What a subscriber puts into the
        // profile here is therefore part of the first save, which the reload at the end confirms.
        EXPECT_FALSE(world.Saved());
        dm->data.profileList = {SampleLevel(0)};
    });
    dm->SetUpFirstRun();
    EXPECT_THAT(world.events,
                ElementsAre("NewPlayer", "NameChanged", "CurrenciesChanged", "ItemsChanged"));
    EXPECT_EQ(world.store.GetText("IsFirstTimeOpen"), "false");
    EXPECT_FALSE(dm->IsFirstRun());
    const PlayerData created = dm->data;
    EXPECT_EQ(created.profileList, std::vector<LevelProfile>{SampleLevel(0)});
    // The first owner is gone before the next one is made, so the profile compared below has to
    // come from storage.
    dm.reset();

    auto next = world.Make();
    EXPECT_FALSE(next->IsFirstRun());
    EXPECT_EQ(next->data, created);
}

TEST(StartUp, LostLocalStateKeepsTheSaveInsteadOfStartingOver) {
    ProfileWorld world;
    world.WriteSaveText(Base64Encode(ProfileJson(SampleProfile())));  // no returning-player mark
    LogCapture log;
    auto dm = world.Make();
    EXPECT_FALSE(dm->IsFirstRun());
    EXPECT_EQ(dm->data, SampleProfile());
    EXPECT_EQ(world.Saved(), SampleProfile());
    // One directory entry means the save was neither moved aside nor joined by another file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(world.dir.path), {}), 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], ::testing::HasSubstr("the save is loaded"));
}

// The whole start as the application wires it: the state file is damaged, the save is not.
TEST(StartUp, DamagedStateFileLosesNeitherItselfNorTheSave) {
    ProfileWorld world;
    world.WriteSaveText(Base64Encode(ProfileJson(SampleProfile())));
    const auto stateFile = world.dir.path / std::string(kStateFileName);
    // The JSON breaks off inside a string, so the mark cannot be read from it.
    ASSERT_TRUE(WriteTextFileAtomic(stateFile, "{\"texts\": {\"IsFirstTimeOpen\": \"fal"));
    // The store comes before the owner, which takes it by reference and looks up the mark while it
    // is being created.
    FileKeyValueStore store(stateFile, world.writer, world.clock);
    DataManager dm(world.dir.path, store, world.clock, world.cloud, world.writer, TestCatalogues());
    EXPECT_FALSE(dm.IsFirstRun());
    EXPECT_EQ(dm.data, SampleProfile());
    // Writes are queued for the background writer; without the flush the checks below could read
    // the folder too early.
    world.writer.Flush();
    // The damaged text is kept under a new name that carries the time, with dashes in place of the
    // colons.
    EXPECT_EQ(ReadTextFile(world.dir.path / "LocalState.json.damaged-2024-03-17T10-05-42").text,
              "{\"texts\": {\"IsFirstTimeOpen\": \"fal");
    // A second store on the same path reads the file again, so this proves that the repaired mark
    // reached the disk and not just the memory of the first store.
    EXPECT_EQ(FileKeyValueStore(stateFile, world.writer, world.clock).GetText("IsFirstTimeOpen"),
              "false");
    EXPECT_EQ(world.Saved(), SampleProfile());
}

TEST(StartUp, OneInstanceIsRegisteredAndReleased) {
    ProfileWorld world;
    // The pointer is static and shared by all tests in the process, so an owner left over from an
    // earlier test would show up here.
    ASSERT_EQ(DataManager::_instance, nullptr);
    {
        auto first = world.Make();
        auto second = world.Make();
        EXPECT_EQ(DataManager::_instance, first.get());
        // The second owner never took the registration, so its destruction must not clear the
        // pointer to the first.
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
    // For 10:05:42.123 on the 17th the parts are 17, 05, 42 and 123. Each part is padded with
    // zeros, so 7 milliseconds become 007 and the length stays fixed.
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
        // The account call comes first. The upload and profile calls belong to the save and
        // already carry the new identifier, so the key has to be stored before saving. Publishing
        // comes last.
        EXPECT_THAT(world.cloud.calls, ElementsAre("account " + id, "upload " + id, "profile " + id,
                                                   "publish " + id + " " + id));
        EXPECT_THAT(world.events, ElementsAre("NameChanged", "CurrenciesChanged", "ItemsChanged"));
        ASSERT_TRUE(world.Saved());
        EXPECT_EQ(world.Saved()->playerName, c.id);
    }
}

TEST(NewPlayer, NewProfileSetsCurrenciesAndStarterItemsOnly) {
    ProfileWorld world;
    auto dm = world.Make();
    dm->data = SampleProfile();  // stands for the configured template
    // Emptied so that the starters are the whole expected list, in the order avatar, card, board.
    dm->data.itemList.clear();
    // Copied before the call; a field not assigned below must come through NewProfile unchanged.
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
    // One empty catalogue withholds all three starters, not just the card, while the currencies
    // are still set: the tickets reach 5.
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

    // The key is looked up at each save, so an account added while the owner is alive takes effect
    // with the next one.
    world.store.SetText("Email", "player@example.com");
    dm->Save();
    EXPECT_THAT(world.cloud.calls,
                ElementsAre("upload player@example.com", "profile player@example.com"));
    // The upload is the exact text of the save file, while the profile call receives outputData.
    EXPECT_EQ(world.cloud.lastUpload, world.SaveText());
    EXPECT_EQ(world.cloud.lastProfile, dm->outputData);
}

TEST(Save, NameThatIsNotUtf8IsWrittenNotThrown) {
    ProfileWorld world;
    auto dm = world.Make();
    // The byte FF cannot occur in UTF-8. It is written as the replacement character U+FFFD, whose
    // three bytes are EF BF BD, and the rest of the name is kept.
    dm->data.playerName = "bad \xff name";
    dm->Save();
    ASSERT_TRUE(world.Saved());
    EXPECT_EQ(world.Saved()->playerName, "bad \xef\xbf\xbd name");
}

// The identifier registered in the cloud is taken as the name; the profile it names was not
// changed by that, so nothing is saved or uploaded.
TEST(Save, SetPlayerIDRenamesWithoutSaving) {
    ProfileWorld world;
    world.StoreReturningPlayer(SampleProfile());
    // With a key present a save would upload, so the empty call list below shows that none took
    // place.
    world.store.SetText("Email", "player@example.com");
    auto dm = world.Make();
    dm->SetPlayerID("ID010203004");
    EXPECT_EQ(dm->data.playerName, "ID010203004");
    EXPECT_THAT(world.events, ElementsAre("NameChanged"));
    EXPECT_EQ(world.Saved(), SampleProfile());
    EXPECT_TRUE(world.cloud.calls.empty());
}

TEST(Save, SavingStopsEntirelyWhileADamagedSaveCannotBeMovedAside) {
    ProfileWorld world;
    const auto deep = FolderWhereNothingMovesAside(world.dir.path);
    std::ofstream(deep / "PlayerData.txt") << "damaged";
    world.store.SetText("IsFirstTimeOpen", "false");
    world.store.SetText("Email", "player@example.com");
    LogCapture log;
    // Built directly instead of through Make, because the save lies in a nested folder and not in
    // the world's own.
    DataManager dm(deep, world.store, world.clock, world.cloud, world.writer, TestCatalogues());
    EXPECT_TRUE(dm.IsFirstRun());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], ::testing::HasSubstr("cannot be moved aside"));
    dm.SetUpFirstRun();  // the first-run path a damaged save leads to
    dm.AddGold(5);
    // Lets a wrongly queued write reach the disk, so that the check below would catch it.
    world.writer.Flush();
    // Neither the damaged file nor the cloud copies are replaced by the empty new profile.
    EXPECT_EQ(ReadTextFile(deep / "PlayerData.txt").text, "damaged");
    // Just the two calls that replace stored data are ruled out; other calls made by the set-up
    // are not judged here.
    EXPECT_THAT(world.cloud.calls,
                ::testing::Not(::testing::Contains(::testing::StartsWith("upload"))));
    EXPECT_THAT(world.cloud.calls,
                ::testing::Not(::testing::Contains(::testing::StartsWith("profile"))));
}

// The order matters for the brace lists in the cases: {5, 1200, 30, 14, 2} is 5 items, 1200 coins,
// 30 crystals, 14 stars and 2 tickets.
struct MergeSide {
    int items, coin, crystal, star, ticket;
};

// Marks the profile with the side it came from. Item names carry the side's name, and its length,
// 5 for "local" and 10 for "cloud copy", sets the level and the weekly count, so a field taken
// from the wrong side shows up.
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
    // The local list wins only when it is strictly longer. With 5 items against 4, the local 1200
    // coins and 30 crystals stay with it, while at 5 against 5 the cloud's 900 and 50 are taken.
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

        // The stars and the level list are local in every case, and the tickets come from the
        // cloud even when the local items win.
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

TEST(Merge, SetPlayerDataMergesAnnouncesAndDoesNotSave) {
    ProfileWorld world;
    world.StoreReturningPlayer(SampleProfile());
    auto dm = world.Make();
    PlayerData cloud = SampleProfile(1, 20);
    cloud.currentAvatar = TestCatalogues().AvatarItemData[2];
    cloud.ticket = 99;
    // The merge also refreshes the picture, hence "avatar/2" below. The file keeps the old profile
    // until something else saves.
    dm->SetPlayerData(cloud);
    EXPECT_EQ(dm->data.ticket, 99);
    EXPECT_EQ(dm->data.profileList, SampleProfile().profileList);
    EXPECT_EQ(dm->avatar, "avatar/2");
    EXPECT_THAT(world.events, ElementsAre("CloudCopyMerged"));
    EXPECT_EQ(world.Saved(), SampleProfile());
}

// A copy of a lower revision lacks a save of this device (an upload lost, or made while
// offline): taking its tickets and counters would undo that save.
TEST(Merge, ACopyOlderThanTheLiveProfileChangesNothing) {
    ProfileWorld world;
    world.StoreReturningPlayer(SampleProfile());
    auto dm = world.Make();
    dm->Save();
    dm->Save();  // revision 2
    world.events.clear();
    // Both revisions are below the live 2. A refused copy returns false and announces nothing.
    for (const std::int32_t revision : {0, 1}) {
        PlayerData cloud = SampleProfile();
        cloud.ticket = 99;
        cloud.revision = revision;
        EXPECT_FALSE(dm->SetPlayerData(cloud)) << revision;
        EXPECT_EQ(dm->data.ticket, SampleProfile().ticket);
        EXPECT_EQ(dm->data.revision, 2);
    }
    EXPECT_TRUE(world.events.empty());
    // As new as the live profile or newer (saved on another device): merged.
    for (const std::int32_t revision : {2, 7}) {
        // The copies arrive in ascending order because an accepted one hands its revision to the
        // live profile: after 7, a copy with revision 2 would be refused. The tickets come to 92
        // and then 97.
        PlayerData cloud = SampleProfile();
        cloud.ticket = 90 + revision;
        cloud.revision = revision;
        EXPECT_TRUE(dm->SetPlayerData(cloud)) << revision;
        EXPECT_EQ(dm->data.ticket, 90 + revision);
        EXPECT_EQ(dm->data.revision, revision);
    }
    EXPECT_THAT(world.events, ElementsAre("CloudCopyMerged", "CloudCopyMerged"));
}

TEST(ConvertName, EveryWhiteSpaceBecomesALineBreak) {
    // The replacement is one for one: two spaces give two line breaks, and white space at the ends
    // is neither trimmed nor dropped.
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

}  // namespace
}  // namespace spades

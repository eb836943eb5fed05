#pragma once
// A fresh profile world for tests: a temporary data folder with its file writer, an in-memory
// key-value store, a fixed wall clock, a cloud backup that records what it was handed, a
// record of the profile owner's events, and a small catalogue. Building the DataManager runs
// its start-up, so a test sets up the folder and the store first.
#include <memory>
#include <string>
#include <vector>

#include "platform/Base64.h"
#include "platform/DateTime.h"
#include "platform/FileWriter.h"
#include "platform/KeyValueStore.h"
#include "platform/LogCapture.h"
#include "platform/Storage.h"
#include "platform/TempDir.h"
#include "profile/DataManager.h"
#include "profile/SaveFile.h"

namespace spades::test {

struct RecordingCloud : CloudBackup {
    std::vector<std::string> calls;
    std::string lastUpload, lastProfile;
    void UploadSave(std::string_view key, std::string_view base64) override {
        calls.push_back("upload " + std::string(key));
        lastUpload = base64;
    }
    void WriteProfile(std::string_view key, std::string_view json) override {
        calls.push_back("profile " + std::string(key));
        lastProfile = json;
    }
    void SetAccountKey(std::string_view key) override {
        calls.push_back("account " + std::string(key));
    }
    void PublishPlayerID(std::string_view key, std::string_view id) override {
        calls.push_back("publish " + std::string(key) + " " + std::string(id));
    }
};

inline ItemBase Item(ItemType type, std::int32_t id, std::string name, std::int32_t price = 0,
                     BuyCurrency currency = BuyCurrency::Coin) {
    ItemBase item;
    item.type = type;
    item.id = id;
    item.name = std::move(name);
    item.price = price;
    item.currency = currency;
    return item;
}

inline ItemCatalogues TestCatalogues() {
    ItemCatalogues c;
    for (const auto& [id, name] : {std::pair{0, "Sam Porter"}, {1, "Maya"}, {2, "Otto Brandt"}})
        c.AvatarItemData.push_back(
            {Item(ItemType::Avatar, id, name), "avatar/" + std::to_string(id)});
    for (const auto& [id, name] : {std::pair{10, "Classic Blue"}, {11, "Crimson Lace"}}) {
        const std::string s = std::to_string(id);
        c.CardItem.push_back(
            {Item(ItemType::Card, id, name), "face/" + s, "back/" + s, "icon/" + s});
    }
    for (const auto& [id, name] : {std::pair{20, "Green Felt"}, {21, "Oak Parlor"}})
        c.BoardItemData.push_back({Item(ItemType::Board, id, name), "board/" + std::to_string(id),
                                   "boardicon/" + std::to_string(id)});
    return c;
}

// A campaign entry with every field away from its default, different for each n.
inline LevelProfile SampleLevel(int n) {
    LevelProfile p;
    p.level = n + 1;
    p.difficultLevel = static_cast<DifficultLevel>(n % 3);
    p.goldReward = 100 + n;
    p.crystalReward = 5 + n;
    p.chestReward = 1 + n % 2;
    p.targetPoint = 200 + 10 * n;
    p.teammate = 1;
    p.isPlayed = n % 2 == 0;
    p.isSecret = true;
    p.type = RequireType::Star;
    p.amountOfRequire = 3 * n + 1;
    p.bot1 = AILevel::Lv2;
    p.bot1Avatar = 1;
    p.bot1ID = "Maya";
    p.bot2 = AILevel::Lv4;
    p.bot2Avatar = 2;
    p.bot2ID = "Otto \"the\" Brandt";
    p.bot3 = AILevel::Lv5;
    p.bot3ID = "Zo\xc3\xab";
    p.bot3Avatar = 3 + n;
    p.mode = static_cast<GameMode>(1 + n % 13);
    p.timeLock = "2024-03-17 12:00:00";
    p.lastGameWon = true;
    return p;
}

// The counters the statistics popup shows, each mode's matches and the weekly and daily wins.
inline std::vector<std::int32_t*> StatisticsCounters(PlayerData& p) {
    return {&p.classicSoloCount, &p.classicTeamCount, &p.blindBidSoloCount, &p.blindBidTeamCount,
            &p.noFaceSoloCount,  &p.noFaceTeamCount,  &p.mirrorSoloCount,   &p.mirrorTeamCount,
            &p.whizSoloCount,    &p.whizTeamCount,    &p.suicideSoloCount,  &p.suicideTeamCount,
            &p.weeklyTop1Count,  &p.weeklyTop5Count,  &p.dailyCourseCount};
}

// A profile with every field away from its default and of a different value.
inline PlayerData SampleProfile(int levels = 4, int items = 3) {
    PlayerData d;
    d.playerName = "ID170542123";
    std::int32_t v = 1;
    for (std::int32_t* f : {&d.weeklyChallengeHighScore,
                            &d.coin,
                            &d.crystal,
                            &d.redChip,
                            &d.blueChip,
                            &d.greenChip,
                            &d.chest,
                            &d.star,
                            &d.ticket,
                            &d.classicSoloCount,
                            &d.classicTeamCount,
                            &d.blindBidSoloCount,
                            &d.blindBidTeamCount,
                            &d.noFaceSoloCount,
                            &d.noFaceTeamCount,
                            &d.suicideSoloCount,
                            &d.suicideTeamCount,
                            &d.mirrorSoloCount,
                            &d.mirrorTeamCount,
                            &d.whizSoloCount,
                            &d.whizTeamCount,
                            &d.totalMatch,
                            &d.winMatch,
                            &d.weeklyTop1Count,
                            &d.weeklyTop5Count,
                            &d.dailyCourseCount})
        *f = v++ * 7;
    d.currentAvatar = Item(ItemType::Avatar, 1, "Maya", 550, BuyCurrency::Cash);
    d.currentAvatar.conditionType = UnlockCondition::Event;
    d.currentAvatar.description = "A portrait";
    d.currentAvatar.amountOfUnlockRequire = 4;
    d.currentAvatar.isLocked = true;
    d.currentAvatar.eventName = "Winter Festival";
    d.currentBoard = Item(ItemType::Board, 21, "Oak Parlor", 1500);
    d.currentCard = Item(ItemType::Card, 11, "Crimson Lace", 1200);
    for (int i = 0; i < levels; ++i)
        d.profileList.push_back(SampleLevel(i));
    d.playedList = {SampleLevel(1), SampleLevel(2)};
    for (int i = 0; i < items; ++i)
        d.itemList.push_back(
            Item(static_cast<ItemType>(2 + i % 3), 100 + i, "Item " + std::to_string(i)));
    return d;
}

struct ProfileWorld {
    std::unique_ptr<DataManager> Make(ItemCatalogues catalogues = TestCatalogues()) {
        auto dm = std::make_unique<DataManager>(dir.path, store, clock, cloud, writer,
                                                std::move(catalogues));
        ProfileEvents& e = dm->events;
        const auto record = [this](const char* name) {
            return [this, name](const auto&) { events.push_back(name); };
        };
        subscriptions.push_back(e.newPlayer.Subscribe(record("NewPlayer")));
        subscriptions.push_back(e.nameChanged.Subscribe(record("NameChanged")));
        subscriptions.push_back(e.currenciesChanged.Subscribe(record("CurrenciesChanged")));
        subscriptions.push_back(e.itemsChanged.Subscribe(record("ItemsChanged")));
        subscriptions.push_back(e.cloudCopyMerged.Subscribe(record("CloudCopyMerged")));
        return dm;
    }

    // A returning player whose save file holds `data`.
    void StoreReturningPlayer(const PlayerData& data) {
        WriteSaveText(Base64Encode(ProfileJson(data)));
        store.SetText("IsFirstTimeOpen", "false");
    }
    void WriteSaveText(std::string_view text) {
        ASSERT_TRUE(WriteTextFileAtomic(dir.path / "PlayerData.txt", text));
    }
    // The save file as it stands once what was saved so far is written.
    std::string SaveText() {
        writer.Flush();
        return ReadTextFile(dir.path / "PlayerData.txt").text;
    }
    // The profile the save file holds now, as a fresh reader sees it.
    std::optional<PlayerData> Saved() { return DecodeSave(SaveText()).profile; }

    TempDir dir;
    FileWriter writer;
    MemoryKeyValueStore store;
    FixedWallClock clock{MakeDateTime(2024, 3, 17, 10, 5, 42, 123)};
    RecordingCloud cloud;
    std::vector<std::string> events;  // the profile owner's events, in order
    std::vector<Subscription> subscriptions;
};

}  // namespace spades::test

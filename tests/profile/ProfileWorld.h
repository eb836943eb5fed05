#pragma once
// A fresh profile world for tests: a temporary data folder, an in-memory key-value store, a
// fixed wall clock, a cloud backup and hooks that record what the profile owner asked of
// them, and a small catalogue. Building the DataManager runs its start-up, so a test sets up
// the folder and the store first.
#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "platform/Base64.h"
#include "platform/DateTime.h"
#include "platform/KeyValueStore.h"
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

// Captures what is logged while it lives.
struct LogCapture {
    LogCapture()
        : sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)),
          previous(spdlog::default_logger()) {
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
    }
    ~LogCapture() { spdlog::set_default_logger(previous); }
    std::vector<std::string> Lines() { return sink->last_formatted(); }

    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink;
    std::shared_ptr<spdlog::logger> previous;
};

struct ProfileWorld {
    std::unique_ptr<DataManager> Make(ItemCatalogues catalogues = TestCatalogues()) {
        DataManagerHooks h;
        h.keepScreenOn = [this] { hooks.push_back("keepScreenOn"); };
        h.refreshNameText = [this] { hooks.push_back("refreshNameText"); };
        h.refreshCurrencyTexts = [this] { hooks.push_back("refreshCurrencyTexts"); };
        h.readCampaignData = [this] { hooks.push_back("readCampaignData"); };
        h.syncCampaign = [this] { hooks.push_back("syncCampaign"); };
        h.showProfileAvatar = [this] { hooks.push_back("showProfileAvatar"); };
        h.redrawMap = [this] { hooks.push_back("redrawMap"); };
        h.initWeeklyChallenge = [this] { hooks.push_back("initWeeklyChallenge"); };
        h.recordWeeklyPrize = [this] { hooks.push_back("recordWeeklyPrize"); };
        h.setWeeklyChallengeProfile = [this](const LevelProfile& p) {
            weeklyProfiles.push_back(p);
        };
        h.isDailyCourseOrWeeklyMatch = [this] { return inCourseOrWeeklyMatch; };
        return std::make_unique<DataManager>(dir.path, store, clock, cloud, std::move(catalogues),
                                             std::move(h));
    }

    // A returning player whose save file holds `data`.
    void StoreReturningPlayer(const PlayerData& data) {
        WriteSaveText(Base64Encode(ProfileJson(data)));
        store.SetText("IsFirstTimeOpen", "false");
    }
    void WriteSaveText(std::string_view text) {
        ASSERT_TRUE(WriteTextFileAtomic(dir.path / "PlayerData.txt", text));
    }
    std::string SaveText() const { return ReadTextFile(dir.path / "PlayerData.txt").text; }
    // The profile the save file holds now, as a fresh reader sees it.
    std::optional<PlayerData> Saved() const { return DecodeSave(SaveText()).profile; }

    TempDir dir;
    MemoryKeyValueStore store;
    FixedWallClock clock{MakeDateTime(2024, 3, 17, 10, 5, 42, 123)};
    RecordingCloud cloud;
    std::vector<std::string> hooks;
    std::vector<LevelProfile> weeklyProfiles;
    bool inCourseOrWeeklyMatch = false;
};

}  // namespace spades::test

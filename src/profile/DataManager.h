#pragma once
// The profile owner: holds the live PlayerData, the item catalogues, the weekly prize table
// and the last-read leaderboards, and writes the save file after every change to the
// profile (handing the same content to the cloud backup). Every other part of the game
// changes currencies and items through it.
//
// One instance is reachable as DataManager::_instance, but the application (or a test) owns
// it, so every test starts from a fresh one.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DateTime.h"
#include "platform/JsonRecord.h"
#include "platform/KeyValueStore.h"
#include "profile/Catalogue.h"
#include "profile/CloudBackup.h"
#include "profile/PlayerData.h"
#include "profile/WeeklyRecords.h"
#include "records/ItemBase.h"
#include "records/LevelProfile.h"

namespace spades {

// What the profile owner calls in parts of the game that are wired by the application. Each
// does nothing until wired.
struct DataManagerHooks {
    std::function<void()> keepScreenOn = [] {};
    // Main menu: the player's name text; the currency texts after a purchase (when the menu
    // is the active screen).
    std::function<void()> refreshNameText = [] {};
    std::function<void()> refreshCurrencyTexts = [] {};
    // Campaign: read the campaign list of a new player; rebuild it after a load, keeping the
    // stored progress.
    std::function<void()> readCampaignData = [] {};
    std::function<void()> syncCampaign = [] {};
    // After a cloud copy is merged: the statistics popup's avatar, the campaign map.
    std::function<void()> showProfileAvatar = [] {};
    std::function<void()> redrawMap = [] {};
    // Weekly challenge: the state of a first run; the pending prize for the live rank; the
    // week's match profile for its screen.
    std::function<void()> initWeeklyChallenge = [] {};
    std::function<void()> recordWeeklyPrize = [] {};
    std::function<void(const LevelProfile&)> setWeeklyChallengeProfile = [](const LevelProfile&) {};
    // Match controller: the running match is a daily-course or weekly-challenge match (no
    // star for those).
    std::function<bool()> isDailyCourseOrWeeklyMatch = [] { return false; };
};

class DataManager {
  public:
    static DataManager* _instance;

    // Registers itself as the single instance if there is none, keeps the screen on and, for
    // a returning player, loads the save file from `dataDir`.
    DataManager(std::filesystem::path dataDir, KeyValueStore& store, const WallClock& clock,
                CloudBackup& cloud, ItemCatalogues catalogues, DataManagerHooks hooks = {});
    ~DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    PlayerData data;
    // Configuration read by the campaign (asset name, secret-level locks), the daily course
    // and the gift wheel; durations in hours.
    std::string campaignData;
    float secretCampaignLockTime = 0;
    float secretCampaignWinLockTime = 0;
    float dailyCourseLockTime = 0;
    float luckyWheelDelayTime = 0;
    std::int32_t playerIndexInLeaderBoard = 0;
    std::vector<LevelProfile> dailyCourseDataList;  // the three daily-course stages
    std::optional<DateTime> dailyCourseDelayTime;   // end of the course lock; unset until read
    std::vector<AvatarItem> AvatarItemData;
    std::vector<spades::CardItem> CardItem;
    std::vector<BoardItem> BoardItemData;
    std::vector<PlayerWeeklyHighScore> leaderBoard;       // in the order the cloud sent them
    std::vector<PlayerWeeklyHighScore> eventLeaderBoard;  // likewise
    std::vector<WeekleChallengeReward> rewardList;        // ranks 1 to 5, then everyone below
    // Picture names of the cosmetics in use.
    std::string avatar;
    std::string cardSkin;
    std::string cardBack;
    std::string boardSkin;
    std::string currentEvent;
    std::string weeklyChallengeData;  // JSON of the week's LevelProfile
    std::string outputData;           // JSON of the last save

    std::filesystem::path SaveFilePath() const;
    const WallClock& Clock() const { return clock_; }

    // Save file and start-up.
    void Save();
    // Reads the save file into `data`; true when it did. A file that holds no profile is
    // moved aside (never overwritten) and the player starts as new.
    bool Load();
    static bool CheckBase64Exception(std::string_view readData);
    void InitialProfile();
    void NewProfile();
    void GenerateID();
    void SetPlayerID(std::string_view name);
    void SetPlayerData(PlayerData serverData);
    PlayerData SynchronizeData(PlayerData serverData) const;
    static std::string ConvertName(std::string_view name);
    void InitWhenNoInternetConnection();
    // No save file, or "IsFirstTimeOpen" empty or "true".
    bool IsFirstRun() const;
    // The local steps of a first run, at the online client's log-in: campaign list, weekly
    // challenge state, a new identifier and profile (saved), then the returning-player mark.
    // A save file already there is moved aside first, never overwritten.
    void SetUpFirstRun();

    // Daily-course stage flags and lock end in the key-value state.
    void GetDailyCourseCampaignData();
    void SaveDailyCourseCampaignData();

    // Currencies, prizes and items. Amounts may be negative; balances stop at the ends of
    // the 32-bit range instead of wrapping.
    void AddGold(std::int32_t value);
    void AddCrystal(std::int32_t value);
    void AddTicket(std::int32_t value);
    void AddStar(std::int32_t value);
    void AddRedChip(std::int32_t amount);
    void AddBlueChip(std::int32_t amount);
    void AddGreenChip(std::int32_t amount);
    void AddReward(const LevelProfile& profile);
    void AddMultipleReward(const LevelProfile& profile, std::int32_t multiple);
    void BuyItem(const ItemBase& item);
    void SetAvatar(const ItemBase& item);
    void SetBoard(const ItemBase& item);
    void SetCard(const ItemBase& item);
    void AddModeCount(const LevelProfile& profile);  // does not save
    // From the cloud record of the week's prizes: its children "Top1" to "Top5" and "Top5+".
    void SetChallengeReward(const Json& snapshot);  // does not save
    void AddWeeklyReward(const WeekleChallengeReward& reward);
    void SetPlayerLeaderBoardIndex(std::int32_t index, std::int32_t score);  // does not save
    void SetCurrentEvent(std::string name);
    void UpdateWeeklyChallengeData(std::string text);
    void SetWeeklyChallengeData();

  private:
    void Add(std::int32_t PlayerData::*field, std::int64_t amount);
    // Renames the save file to "<name>.<kind>-<local time>", one log line saying `why`.
    void SetAside(const std::string& kind, const std::string& why);

    std::filesystem::path dataDir_;
    KeyValueStore& store_;
    const WallClock& clock_;
    CloudBackup& cloud_;
    DataManagerHooks hooks_;
    // Set when a save could not be moved aside: saving would destroy it.
    bool keepSaveFile_ = false;
};

}  // namespace spades

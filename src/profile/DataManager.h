#pragma once
// The profile owner: holds the live PlayerData and the item catalogues, and saves the profile
// after every change (the file through the background writer, the same content to the cloud
// backup). Every other part of the game changes currencies and items through it, and listens
// to its events (profile/ProfileEvents.h) to show them. Feature state lives with its feature
// (features/, online/).
//
// One instance is reachable as DataManager::_instance, but the application (or a test) owns
// it, so every test starts from a fresh one.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DateTime.h"
#include "platform/FileWriter.h"
#include "platform/KeyValueStore.h"
#include "platform/Settings.h"
#include "profile/CampaignData.h"
#include "profile/Catalogue.h"
#include "profile/CloudBackup.h"
#include "profile/PlayerData.h"
#include "profile/ProfileEvents.h"
#include "profile/WeekleChallengeReward.h"
#include "records/ItemBase.h"
#include "records/LevelProfile.h"

namespace spades {

class DataManager {
  public:
    static DataManager* _instance;

    // Registers itself as the single instance if there is none and, when `dataDir` holds a
    // readable save, loads it. Saves go to `writer`.
    DataManager(std::filesystem::path dataDir, KeyValueStore& store, const WallClock& clock,
                CloudBackup& cloud, FileWriter& writer, ItemCatalogues catalogues);
    ~DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    PlayerData data;
    ProfileEvents events;
    // Configuration read by the campaign and the gift wheel; durations in hours. The campaign
    // data asset is named among the shipped assets (an absolute path is taken as it stands); a
    // secret level locks for secretCampaignLockTime after a lost or abandoned match and for
    // secretCampaignWinLockTime after its first win.
    std::string campaignData = "campaign.json";
    float secretCampaignLockTime = 2;
    float secretCampaignWinLockTime = 24;
    // The two lock durations from the shipped settings; a refused one keeps its default.
    void ReadLockTimes(const Settings& settings);
    float luckyWheelDelayTime = 0;
    std::vector<AvatarItem> AvatarItemData;
    std::vector<spades::CardItem> CardItem;
    std::vector<BoardItem> BoardItemData;
    // Picture names of the cosmetics in use.
    std::string avatar;
    std::string cardSkin;
    std::string cardBack;
    std::string boardSkin;
    std::string outputData;  // JSON of the last save

    std::filesystem::path SaveFilePath() const;
    // Where later saves go besides the file: the online client hooks itself in once it exists
    // and out (nullptr: nowhere) before it goes.
    void SetCloudBackup(CloudBackup* cloud) { cloud_ = cloud; }
    const WallClock& Clock() const { return clock_; }

    // Save file and start-up. Save returns once the bytes are queued for the writer.
    void Save();
    // Reads the save file into `data`; true when it did. A file that holds no profile is
    // moved aside (never overwritten) and the player starts as new.
    bool Load();
    static bool CheckBase64Exception(std::string_view readData);
    void InitialProfile();
    void NewProfile();
    void GenerateID();
    void SetPlayerID(std::string_view name);  // does not save
    // Merges a cloud copy (SynchronizeData); false, changing nothing, when the copy is older
    // than the live profile (a lower revision). Does not save.
    bool SetPlayerData(PlayerData serverData);
    PlayerData SynchronizeData(PlayerData serverData) const;
    static std::string ConvertName(std::string_view name);
    void InitWhenNoInternetConnection();
    // No profile was loaded or made: no readable save at start-up. A readable save is the
    // player's whatever the key-value state says (it may have been lost).
    bool IsFirstRun() const { return !hasProfile_; }
    // The local steps of a first run, at the online client's log-in: NewPlayer (the features'
    // starting state), a new identifier and profile (saved), then the returning-player mark.
    void SetUpFirstRun();
    // The campaign list (profile/CampaignData.h): a first run takes the asset's list as it
    // stands; after a load of the save the list is rebuilt from the asset with the stored
    // progress carried over. The campaign (campaign/Campaign.h) runs them, as the save is loaded
    // before anyone can listen. Neither saves; an unreadable asset leaves the list as it is.
    void ReadCampaignData();
    void SyncCampaign();

    // Currencies, prizes and items. Amounts may be negative; balances stop at the ends of
    // the 32-bit range instead of wrapping.
    void AddGold(std::int32_t value);
    void AddCrystal(std::int32_t value);
    void AddTicket(std::int32_t value);
    void AddStar(std::int32_t value);
    void AddRedChip(std::int32_t amount);
    void AddBlueChip(std::int32_t amount);
    void AddGreenChip(std::int32_t amount);
    // The prize of a won match; a daily-course or weekly-challenge match pays no star.
    void AddReward(const LevelProfile& profile, bool dailyCourseOrWeeklyMatch);
    void AddMultipleReward(const LevelProfile& profile, std::int32_t multiple,
                           bool dailyCourseOrWeeklyMatch);
    void BuyItem(const ItemBase& item);
    void SetAvatar(const ItemBase& item);
    void SetBoard(const ItemBase& item);
    void SetCard(const ItemBase& item);
    void AddModeCount(const LevelProfile& profile);  // does not save
    void AddWeeklyReward(const WeekleChallengeReward& reward);

  private:
    std::optional<CampaignData> LoadCampaign() const;
    void AddCurrency(std::int32_t PlayerData::*field, std::int32_t amount);
    // Moves the save file aside as "<name>.<kind>-<local time>", one log line saying `why`.
    void SetAside(const std::string& kind, const std::string& why);

    std::filesystem::path dataDir_;
    KeyValueStore& store_;
    const WallClock& clock_;
    CloudBackup* cloud_;
    FileWriter& writer_;
    bool hasProfile_ = false;
    // Set when a save could not be moved aside: saving would destroy it.
    bool keepSaveFile_ = false;
};

}  // namespace spades

/*
 * Keeps one live profile record and carries each saved change from memory to the save file and the
 * cloud backup. Construction tries the save file first; with no readable save the profile stays
 * unmade until SetUpFirstRun builds one. Currency and item changes edit `data`, call Save, then
 * publish their events, so handlers read values already queued for writing. Merging a cloud copy,
 * renaming and counting a mode change memory only and reach the file with the next Save. The
 * picture names are derived from the items in use and are resolved again whenever those items
 * change.
 */
#include "profile/DataManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include <spdlog/spdlog.h>

#include "platform/Assets.h"
#include "platform/Base64.h"
#include "platform/Storage.h"
#include "profile/SaveFile.h"
#include "profile/StateKeys.h"

namespace spades {

DataManager* DataManager::_instance = nullptr;

namespace {

// The entry whose pictures show an item in use. An id the catalogue does not know (a cloud
// copy from a newer release) shows the starter's pictures rather than nothing.
template <class T>
const T* PictureEntry(const std::vector<T>& catalogue, std::int32_t id, const char* kind) {
    if (const T* entry = FindById(catalogue, id)) return entry;
    spdlog::warn("no {} with id {} in the catalogue; showing the starter's pictures", kind, id);
    // Null only for an empty catalogue, which is why InitialProfile tests the pointer before
    // copying names. The result points into the vector, so it must not be kept across a change to
    // the catalogue.
    return catalogue.empty() ? nullptr : &catalogue.front();
}

// Won-match counters by GameMode value; solo and flashMode have none.
constexpr std::array<std::int32_t PlayerData::*, 12> kModeCounters = {
    &PlayerData::classicSoloCount, &PlayerData::classicTeamCount,  &PlayerData::noFaceSoloCount,
    &PlayerData::noFaceTeamCount,  &PlayerData::blindBidSoloCount, &PlayerData::blindBidTeamCount,
    &PlayerData::suicideSoloCount, &PlayerData::suicideTeamCount,  &PlayerData::mirrorSoloCount,
    &PlayerData::mirrorTeamCount,  &PlayerData::whizSoloCount,     &PlayerData::whizTeamCount};

}  // namespace

DataManager::DataManager(std::filesystem::path dataDir, KeyValueStore& store,
                         const WallClock& clock, CloudBackup& cloud, FileWriter& writer,
                         ItemCatalogues catalogues)
    : AvatarItemData(std::move(catalogues.AvatarItemData)),
      CardItem(std::move(catalogues.CardItem)),
      BoardItemData(std::move(catalogues.BoardItemData)),
      dataDir_(std::move(dataDir)),
      store_(store),
      clock_(clock),
      cloud_(&cloud),
      writer_(writer) {
    // The first living instance keeps the slot; a second one works but is not reachable through
    // `_instance`.
    if (!_instance) _instance = this;
    InitWhenNoInternetConnection();
}

DataManager::~DataManager() {
    // Destroying an instance that was not registered must leave the registered one reachable.
    if (_instance == this) _instance = nullptr;
}

std::filesystem::path DataManager::SaveFilePath() const {
    return dataDir_ / kSaveFileName;
}

void DataManager::Save() {
    if (keepSaveFile_) {
        // Neither the file nor the cloud copies: an empty profile would replace them all.
        spdlog::error("profile not saved: '{}' holds a save that could not be moved aside",
                      SaveFilePath().string());
        return;
    }
    // Raised before the JSON is built, so the file and the cloud copies carry the new number. A
    // profile at revision 7 is written as 8, and SetPlayerData then refuses a cloud copy still at
    // 7.
    AddClamped(data.revision, 1);
    outputData = ProfileJson(data);
    std::string encoded = Base64Encode(outputData);
    const std::string accountKey = Read(store_, StateKeys::Email);
    // Without an account key or a backup the save goes to the file alone.
    if (!accountKey.empty() && cloud_) {
        cloud_->UploadSave(accountKey, encoded);
        cloud_->WriteProfile(accountKey, outputData);
    }
    // Comes last because `encoded` is moved from here, while the upload above still needs its
    // text.
    writer_.Write(SaveFilePath(), std::move(encoded));
}

bool DataManager::Load() {
    writer_.Flush();  // what this process saved is the file's content
    const ReadResult read = ReadTextFile(SaveFilePath());
    // No file is the ordinary first start, so nothing is logged or moved aside.
    if (read.status == ReadStatus::Missing) return false;
    if (read.status == ReadStatus::Failed) {
        SetAside("damaged", "is unreadable (" + read.error + ")");
        return false;
    }
    DecodedSave decoded = DecodeSave(read.text);
    if (!decoded.profile) {
        SetAside("damaged", "is " + decoded.problem);
        return false;
    }
    // Assigned only after a successful decode: each failing path above leaves `data` and
    // `hasProfile_` as they were.
    data = std::move(*decoded.profile);
    hasProfile_ = true;
    return true;
}

void DataManager::SetAside(const std::string& kind, const std::string& why) {
    const std::filesystem::path file = SaveFilePath();
    std::string error;
    const auto aside = MoveAside(file, kind, clock_.Now(), error);
    if (!aside) {
        // Stays set for the life of this object, so later Save calls return before raising the
        // revision or touching the cloud.
        keepSaveFile_ = true;
        spdlog::error(
            "save file '{}' {} and cannot be moved aside ({}); it is kept and the "
            "profile will not be saved",
            file.string(), why, error);
        return;
    }
    spdlog::error("save file '{}' {}; moved aside to '{}', starting as a new player", file.string(),
                  why, aside->string());
}

bool DataManager::CheckBase64Exception(std::string_view readData) {
    // Expects JSON text that is already decoded; no Base64 is undone here.
    return ParseProfileJson(readData).has_value();
}

// Must run after any change to the items in use, since the picture names are copies. An unknown id
// gets the starter's pictures but stays in `data`, so the player's choice survives the next save.
void DataManager::InitialProfile() {
    if (const auto* a = PictureEntry(AvatarItemData, data.currentAvatar.id, "avatar"))
        avatar = a->Avatar;
    if (const auto* b = PictureEntry(BoardItemData, data.currentBoard.id, "board"))
        boardSkin = b->Board;
    if (const auto* c = PictureEntry(CardItem, data.currentCard.id, "card design")) {
        cardSkin = c->CardFace;
        cardBack = c->CardBack;
    }
}

// Sets five balances and appends the starters, leaving the other fields alone. That matters on a
// first run: the campaign list put in by the newPlayer handlers has to survive this call. The item
// list is not cleared, so it should be empty beforehand.
void DataManager::NewProfile() {
    data.coin = 0;
    data.ticket = 5;
    data.crystal = 0;
    data.chest = 0;
    data.star = 0;
    // One empty catalogue withholds all three starters, because front() on an empty vector is
    // undefined.
    if (AvatarItemData.empty() || CardItem.empty() || BoardItemData.empty()) {
        spdlog::error("a catalogue is empty; the new profile owns no starter items");
        return;
    }
    const ItemBase& avatarItem = AvatarItemData.front();
    const ItemBase& cardItem = CardItem.front();
    const ItemBase& boardItem = BoardItemData.front();
    data.itemList.push_back(avatarItem);
    data.itemList.push_back(cardItem);
    data.itemList.push_back(boardItem);
    data.currentCard = cardItem;
    data.currentAvatar = avatarItem;
    data.currentBoard = boardItem;
}

void DataManager::GenerateID() {
    // Day of month, minute, second and millisecond: no hour, no month.
    const CivilTime now = ToCivil(clock_.Now());
    // The text takes 11 characters and a terminator. Day 7, minute 5, second 9 and millisecond 42
    // give "ID070509042".
    char id[16];
    std::snprintf(id, sizeof id, "ID%02d%02d%02d%03d", now.day, now.minute, now.second,
                  now.millisecond);
    NewProfile();
    hasProfile_ = true;
    data.playerName = id;
    // Written before Save, which reads this key to address the cloud copies; otherwise the first
    // save would reach only the file.
    Write(store_, StateKeys::Email, id);
    if (cloud_) cloud_->SetAccountKey(id);
    InitialProfile();
    Save();
    if (cloud_) cloud_->PublishPlayerID(id, id);
    events.nameChanged.Publish({});
    events.currenciesChanged.Publish({});
    events.itemsChanged.Publish({});
}

void DataManager::SetPlayerID(std::string_view name) {
    data.playerName = name;
    events.nameChanged.Publish({});
}

bool DataManager::SetPlayerData(PlayerData serverData) {
    // An equal revision is accepted: with the live profile at 8, a copy at 7 is refused while 8
    // and 9 are merged. The merged profile takes the copy's revision, so the next Save counts on
    // from there.
    if (serverData.revision < data.revision) return false;
    data = SynchronizeData(std::move(serverData));
    InitialProfile();
    events.cloudCopyMerged.Publish({});
    return true;
}

PlayerData DataManager::SynchronizeData(PlayerData serverData) const {
    // Campaign progress and stars never come from the cloud. Items and the two purchase
    // currencies move together: the copy that owns more items keeps them (a tie keeps the
    // cloud's).
    serverData.profileList = data.profileList;
    serverData.star = data.star;
    // Only the list lengths are compared. A cloud copy with 5 items and 900 coins meeting a live
    // profile with 6 items and 200 coins yields 6 items and 200 coins, so what was spent on the
    // sixth item is not refunded. Tickets, chips, chests and the items in use come from the cloud
    // either way.
    if (serverData.itemList.size() < data.itemList.size()) {
        serverData.itemList = data.itemList;
        serverData.coin = data.coin;
        serverData.crystal = data.crystal;
    }
    return serverData;
}

std::string DataManager::ConvertName(std::string_view name) {
    std::string lines(name);
    // Replaces one for one, so two spaces in a row give two line breaks. The cast is needed
    // because isspace is undefined for negative char values.
    for (char& c : lines)
        if (std::isspace(static_cast<unsigned char>(c))) c = '\n';
    return lines;
}

void DataManager::InitWhenNoInternetConnection() {
    // Without a profile there are no pictures to resolve; the first-run path makes one.
    if (!Load()) return;
    InitialProfile();
    const std::string open = Read(store_, StateKeys::IsFirstTimeOpen);
    if (open.empty() || open == "true") {
        // The key-value state was lost or damaged; the save is the player's all the same.
        spdlog::warn("the local state does not know the player of '{}'; the save is loaded",
                     SaveFilePath().string());
        Write(store_, StateKeys::IsFirstTimeOpen, "false");
    }
}

// The event goes first so that what its handlers put into `data` is part of the first save. The
// mark goes last: if the process stops before it, the next start finds the save and
// InitWhenNoInternetConnection writes the mark.
void DataManager::SetUpFirstRun() {
    events.newPlayer.Publish({});
    GenerateID();
    Write(store_, StateKeys::IsFirstTimeOpen, "false");
}

std::optional<CampaignData> DataManager::LoadCampaign() const {
    return LoadCampaignData(std::filesystem::path(AssetDir()) / campaignData);
}

void DataManager::ReadLockTimes(const Settings& settings) {
    constexpr double kYear = 366 * 24;
    const auto hours = [&settings](const char* key, float& value) {
        // The present value doubles as the fallback, and the upper limit is 366 * 24 = 8784 hours.
        value = static_cast<float>(settings.Number(key, value, 0, kYear));
    };
    hours("secretCampaignLockTime", secretCampaignLockTime);
    hours("secretCampaignWinLockTime", secretCampaignWinLockTime);
}

void DataManager::ReadCampaignData() {
    if (auto asset = LoadCampaign()) data.profileList = std::move(asset->campaignList);
}

void DataManager::SyncCampaign() {
    auto asset = LoadCampaign();
    if (!asset) return;
    // Must run while the live list still holds the stored progress; the next line replaces that
    // list.
    CarryProgress(data.profileList, asset->campaignList);
    data.profileList = std::move(asset->campaignList);
}

// The member pointer selects the balance, giving the Add functions one path. A negative amount can
// take it below zero: 3 with -5 becomes -2.
void DataManager::AddCurrency(std::int32_t PlayerData::*field, std::int32_t amount) {
    AddClamped(data.*field, amount);
    Save();
    events.currenciesChanged.Publish({});
}

void DataManager::AddGold(std::int32_t value) {
    AddCurrency(&PlayerData::coin, value);
}

void DataManager::AddCrystal(std::int32_t value) {
    AddCurrency(&PlayerData::crystal, value);
}

void DataManager::AddTicket(std::int32_t value) {
    AddCurrency(&PlayerData::ticket, value);
}

void DataManager::AddStar(std::int32_t value) {
    AddCurrency(&PlayerData::star, value);
}

void DataManager::AddRedChip(std::int32_t amount) {
    AddCurrency(&PlayerData::redChip, amount);
}

void DataManager::AddBlueChip(std::int32_t amount) {
    AddCurrency(&PlayerData::blueChip, amount);
}

void DataManager::AddGreenChip(std::int32_t amount) {
    AddCurrency(&PlayerData::greenChip, amount);
}

void DataManager::AddReward(const LevelProfile& profile, bool dailyCourseOrWeeklyMatch) {
    AddMultipleReward(profile, 1, dailyCourseOrWeeklyMatch);
}

void DataManager::AddMultipleReward(const LevelProfile& profile, std::int32_t multiple,
                                    bool dailyCourseOrWeeklyMatch) {
    // The 64-bit factor widens each product before it is clamped: 3 times 1,000,000,000 is
    // computed in full and then stops at 2,147,483,647.
    const std::int64_t times = multiple;
    AddClamped(data.coin, times * profile.goldReward);
    AddClamped(data.crystal, times * profile.crystalReward);
    AddClamped(data.chest, times * profile.chestReward);
    // One star per claimed campaign win, however the prize is multiplied.
    if (!dailyCourseOrWeeklyMatch) AddClamped(data.star, 1);
    Save();
    events.currenciesChanged.Publish({});
}

// Neither the balance nor earlier ownership is checked here, so the caller must decide both.
// Payment and item share one Save, so no save holds one without the other.
void DataManager::BuyItem(const ItemBase& item) {
    AddClamped(item.currency == BuyCurrency::Coin ? data.coin : data.crystal,
               -static_cast<std::int64_t>(item.price));
    data.itemList.push_back(item);
    Save();
    events.currenciesChanged.Publish({});
    events.itemsChanged.Publish({});
}

void DataManager::SetAvatar(const ItemBase& item) {
    data.currentAvatar = item;
    InitialProfile();
    Save();
    events.itemsChanged.Publish({});
}

void DataManager::SetBoard(const ItemBase& item) {
    data.currentBoard = item;
    InitialProfile();
    Save();
    events.itemsChanged.Publish({});
}

void DataManager::SetCard(const ItemBase& item) {
    data.currentCard = item;
    // The catalogue's name replaces the one passed in; an id it does not know keeps the given
    // name.
    if (const auto* entry = FindById(CardItem, item.id)) data.currentCard.name = entry->name;
    InitialProfile();
    Save();
    events.itemsChanged.Publish({});
}

void DataManager::AddModeCount(const LevelProfile& profile) {
    const auto mode = static_cast<std::size_t>(profile.mode);
    // The unsigned cast makes a negative mode huge, so this single test covers both ends of the
    // table.
    if (mode < kModeCounters.size()) AddClamped(data.*kModeCounters[mode], 1);
}

void DataManager::AddWeeklyReward(const WeekleChallengeReward& reward) {
    AddClamped(data.coin, reward.coinReward);
    AddClamped(data.crystal, reward.cashReward);
    // Remembered so that an id found in no catalogue publishes no itemsChanged.
    const std::size_t owned = data.itemList.size();
    if (reward.item != 0) {
        // Only the item record is owned; its pictures stay in the catalogue.
        if (const auto* a = FindById(AvatarItemData, reward.item)) data.itemList.push_back(*a);
        if (const auto* c = FindById(CardItem, reward.item)) data.itemList.push_back(*c);
        if (const auto* b = FindById(BoardItemData, reward.item)) data.itemList.push_back(*b);
    }
    Save();
    events.currenciesChanged.Publish({});
    if (data.itemList.size() != owned) events.itemsChanged.Publish({});
}

}  // namespace spades

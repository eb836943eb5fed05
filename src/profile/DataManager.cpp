#include "profile/DataManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <limits>

#include <spdlog/spdlog.h>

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
    return catalogue.empty() ? nullptr : &catalogue.front();
}

// Won-match counters by GameMode value; solo and flashMode have none.
constexpr std::array<std::int32_t PlayerData::*, 12> kModeCounters = {
    &PlayerData::classicSoloCount, &PlayerData::classicTeamCount,  &PlayerData::noFaceSoloCount,
    &PlayerData::noFaceTeamCount,  &PlayerData::blindBidSoloCount, &PlayerData::blindBidTeamCount,
    &PlayerData::suicideSoloCount, &PlayerData::suicideTeamCount,  &PlayerData::mirrorSoloCount,
    &PlayerData::mirrorTeamCount,  &PlayerData::whizSoloCount,     &PlayerData::whizTeamCount};

constexpr std::array<const char*, 6> kPrizeRows = {"Top1", "Top2", "Top3", "Top4", "Top5", "Top5+"};

}  // namespace

DataManager::DataManager(std::filesystem::path dataDir, KeyValueStore& store,
                         const WallClock& clock, CloudBackup& cloud, ItemCatalogues catalogues,
                         DataManagerHooks hooks)
    : AvatarItemData(std::move(catalogues.AvatarItemData)),
      CardItem(std::move(catalogues.CardItem)),
      BoardItemData(std::move(catalogues.BoardItemData)),
      dataDir_(std::move(dataDir)),
      store_(store),
      clock_(clock),
      cloud_(cloud),
      hooks_(std::move(hooks)) {
    if (!_instance) _instance = this;
    hooks_.keepScreenOn();
    if (!IsFirstRun()) InitWhenNoInternetConnection();
}

DataManager::~DataManager() {
    if (_instance == this) _instance = nullptr;
}

std::filesystem::path DataManager::SaveFilePath() const {
    return dataDir_ / kSaveFileName;
}

void DataManager::Save() {
    outputData = ProfileJson(data);
    const std::string encoded = Base64Encode(outputData);
    if (keepSaveFile_)
        spdlog::error("profile not written: '{}' holds a save that could not be moved aside",
                      SaveFilePath().string());
    else
        WriteTextFileAtomic(SaveFilePath(), encoded);
    const std::string accountKey = Read(store_, StateKeys::Email);
    if (accountKey.empty()) return;
    cloud_.UploadSave(accountKey, encoded);
    cloud_.WriteProfile(accountKey, outputData);
}

bool DataManager::Load() {
    const ReadResult read = ReadTextFile(SaveFilePath());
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
    data = std::move(*decoded.profile);
    return true;
}

void DataManager::SetAside(const std::string& kind, const std::string& why) {
    const std::filesystem::path file = SaveFilePath();
    std::string stamp = FormatDateTime(clock_.Now());
    std::replace(stamp.begin(), stamp.end(), ' ', 'T');
    std::replace(stamp.begin(), stamp.end(), ':', '-');
    const std::string base = file.string() + "." + kind + "-" + stamp;
    std::filesystem::path aside = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(aside, ec); ++n)
        aside = base + "-" + std::to_string(n);
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        keepSaveFile_ = true;
        spdlog::error(
            "save file '{}' {} and cannot be moved aside ({}); it is kept and the "
            "profile will not be written",
            file.string(), why, ec.message());
        return;
    }
    spdlog::error("save file '{}' {}; moved aside to '{}', starting as a new player", file.string(),
                  why, aside.string());
}

bool DataManager::CheckBase64Exception(std::string_view readData) {
    return ParseProfileJson(readData).has_value();
}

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

void DataManager::NewProfile() {
    data.coin = 0;
    data.ticket = 5;
    data.crystal = 0;
    data.chest = 0;
    data.star = 0;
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
    char id[16];
    std::snprintf(id, sizeof id, "ID%02d%02d%02d%03d", now.day, now.minute, now.second,
                  now.millisecond);
    NewProfile();
    data.playerName = id;
    hooks_.refreshNameText();
    Write(store_, StateKeys::Email, id);
    cloud_.SetAccountKey(id);
    InitialProfile();
    Save();
    cloud_.PublishPlayerID(id, id);
}

void DataManager::SetPlayerID(std::string_view name) {
    data.playerName = name;
    hooks_.refreshNameText();
    Save();
}

void DataManager::SetPlayerData(PlayerData serverData) {
    data = SynchronizeData(std::move(serverData));
    InitialProfile();
    hooks_.showProfileAvatar();
    hooks_.redrawMap();
}

PlayerData DataManager::SynchronizeData(PlayerData serverData) const {
    // Campaign progress and stars never come from the cloud. Items and the two purchase
    // currencies move together: the copy that owns more items keeps them (a tie keeps the
    // cloud's).
    serverData.profileList = data.profileList;
    serverData.star = data.star;
    if (serverData.itemList.size() < data.itemList.size()) {
        serverData.itemList = data.itemList;
        serverData.coin = data.coin;
        serverData.crystal = data.crystal;
    }
    return serverData;
}

std::string DataManager::ConvertName(std::string_view name) {
    std::string lines(name);
    for (char& c : lines)
        if (std::isspace(static_cast<unsigned char>(c))) c = '\n';
    return lines;
}

void DataManager::InitWhenNoInternetConnection() {
    // Without a profile there are no pictures to resolve; the first-run path makes one.
    if (!Load()) return;
    InitialProfile();
    hooks_.syncCampaign();
}

bool DataManager::IsFirstRun() const {
    std::error_code ec;
    if (!std::filesystem::exists(SaveFilePath(), ec)) return true;
    const std::string open = Read(store_, StateKeys::IsFirstTimeOpen);
    return open.empty() || open == "true";
}

void DataManager::SetUpFirstRun() {
    // A save without the returning-player mark (the key-value state was lost) is someone's
    // profile all the same: the new player's first save must not destroy it.
    std::error_code ec;
    if (std::filesystem::exists(SaveFilePath(), ec))
        SetAside("replaced", "is there but the local state does not know this player");
    hooks_.readCampaignData();
    hooks_.initWeeklyChallenge();
    GenerateID();
    Write(store_, StateKeys::IsFirstTimeOpen, "false");
}

void DataManager::GetDailyCourseCampaignData() {
    const std::size_t stages = std::min(dailyCourseDataList.size(), StateKeys::Level.size());
    if (store_.GetText(StateKeys::Level[1].name).empty()) {
        for (std::size_t i = 0; i < stages; ++i)
            Write(store_, StateKeys::Level[i], dailyCourseDataList[i].isPlayed);
    } else {
        for (std::size_t i = 0; i < stages; ++i)
            dailyCourseDataList[i].isPlayed = Read(store_, StateKeys::Level[i]);
    }
    dailyCourseDelayTime = Read(store_, StateKeys::DailyCourseLockTime, clock_);
}

void DataManager::SaveDailyCourseCampaignData() {
    const std::size_t stages = std::min(dailyCourseDataList.size(), StateKeys::Level.size());
    for (std::size_t i = 0; i < stages; ++i)
        Write(store_, StateKeys::Level[i], dailyCourseDataList[i].isPlayed);
    if (dailyCourseDelayTime) Write(store_, StateKeys::DailyCourseLockTime, *dailyCourseDelayTime);
}

void DataManager::Add(std::int32_t PlayerData::*field, std::int64_t amount) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    data.*field = static_cast<std::int32_t>(std::clamp(data.*field + amount, lo, hi));
}

void DataManager::AddGold(std::int32_t value) {
    Add(&PlayerData::coin, value);
    Save();
}

void DataManager::AddCrystal(std::int32_t value) {
    Add(&PlayerData::crystal, value);
    Save();
}

void DataManager::AddTicket(std::int32_t value) {
    Add(&PlayerData::ticket, value);
    Save();
}

void DataManager::AddStar(std::int32_t value) {
    Add(&PlayerData::star, value);
    Save();
}

void DataManager::AddRedChip(std::int32_t amount) {
    Add(&PlayerData::redChip, amount);
    Save();
}

void DataManager::AddBlueChip(std::int32_t amount) {
    Add(&PlayerData::blueChip, amount);
    Save();
}

void DataManager::AddGreenChip(std::int32_t amount) {
    Add(&PlayerData::greenChip, amount);
    Save();
}

void DataManager::AddReward(const LevelProfile& profile) {
    AddMultipleReward(profile, 1);
}

void DataManager::AddMultipleReward(const LevelProfile& profile, std::int32_t multiple) {
    const std::int64_t times = multiple;
    Add(&PlayerData::coin, times * profile.goldReward);
    Add(&PlayerData::crystal, times * profile.crystalReward);
    Add(&PlayerData::chest, times * profile.chestReward);
    // One star per claimed campaign win, however the prize is multiplied.
    if (!hooks_.isDailyCourseOrWeeklyMatch()) Add(&PlayerData::star, 1);
    Save();
}

void DataManager::BuyItem(const ItemBase& item) {
    Add(item.currency == BuyCurrency::Coin ? &PlayerData::coin : &PlayerData::crystal,
        -static_cast<std::int64_t>(item.price));
    data.itemList.push_back(item);
    Save();
    hooks_.refreshCurrencyTexts();
}

void DataManager::SetAvatar(const ItemBase& item) {
    data.currentAvatar = item;
    InitialProfile();
    Save();
}

void DataManager::SetBoard(const ItemBase& item) {
    data.currentBoard = item;
    InitialProfile();
    Save();
}

void DataManager::SetCard(const ItemBase& item) {
    data.currentCard = item;
    if (const auto* entry = FindById(CardItem, item.id)) data.currentCard.name = entry->name;
    InitialProfile();
    Save();
}

void DataManager::AddModeCount(const LevelProfile& profile) {
    const auto mode = static_cast<std::size_t>(profile.mode);
    if (mode < kModeCounters.size()) ++(data.*kModeCounters[mode]);
}

void DataManager::SetChallengeReward(const Json& snapshot) {
    // The table is rebuilt, not appended to, so a second read cannot shift the rows.
    rewardList.clear();
    for (const char* row : kPrizeRows) {
        WeekleChallengeReward reward;
        const auto child = snapshot.is_object() ? snapshot.find(row) : snapshot.end();
        if (child != snapshot.end() && child->is_object())
            reward = FromJson<WeekleChallengeReward>(*child);
        else
            spdlog::warn("weekly prize row '{}' missing from the cloud record; it pays nothing",
                         row);
        rewardList.push_back(reward);
    }
}

void DataManager::AddWeeklyReward(const WeekleChallengeReward& reward) {
    Add(&PlayerData::coin, reward.coinReward);
    Add(&PlayerData::crystal, reward.cashReward);
    if (reward.item != 0) {
        // Only the item record is owned; its pictures stay in the catalogue.
        if (const auto* a = FindById(AvatarItemData, reward.item)) data.itemList.push_back(*a);
        if (const auto* c = FindById(CardItem, reward.item)) data.itemList.push_back(*c);
        if (const auto* b = FindById(BoardItemData, reward.item)) data.itemList.push_back(*b);
    }
    Save();
}

void DataManager::SetPlayerLeaderBoardIndex(std::int32_t index, std::int32_t score) {
    playerIndexInLeaderBoard = index;
    data.weeklyChallengeHighScore = score;
    if (!store_.GetText(StateKeys::WeeklyLockTime.name).empty() &&
        IsSet(store_, StateKeys::WeeklyClaimed))
        hooks_.recordWeeklyPrize();
}

void DataManager::SetCurrentEvent(std::string name) {
    currentEvent = std::move(name);
}

void DataManager::UpdateWeeklyChallengeData(std::string text) {
    weeklyChallengeData = std::move(text);
    SetWeeklyChallengeData();
}

void DataManager::SetWeeklyChallengeData() {
    const Json j = ParseJson(weeklyChallengeData);
    if (!j.is_object()) {
        spdlog::warn(
            "the weekly challenge profile is not a JSON object; the challenge keeps its "
            "previous profile");
        return;
    }
    hooks_.setWeeklyChallengeProfile(FromJson<LevelProfile>(j));
}

}  // namespace spades

/*
 * Brings a loaded profile in step at construction, reads the campaign data again on each
 * new-player event, and prepares a level's entry when it is opened.
 */
#include "campaign/Campaign.h"

#include "campaign/CampaignRules.h"
#include "profile/Catalogue.h"

namespace spades {

Campaign::Campaign(DataManager& data) : data_(data) {
    if (!data_.IsFirstRun()) data_.SyncCampaign();
    newPlayer_ =
        data_.events.newPlayer.Subscribe([this](const NewPlayer&) { data_.ReadCampaignData(); });
}

std::optional<std::size_t> Campaign::OpenLevel(std::int32_t level) {
    const auto index = ChosenEntry(data_.data, level);
    if (!index) return std::nullopt;
    LevelProfile& entry = data_.data.profileList[*index];
    const auto name = [this](std::int32_t avatar, std::string& id) {
        // An avatar missing from the catalogue leaves the stored name as it was.
        if (const AvatarItem* a = FindById(data_.AvatarItemData, avatar))
            id = DataManager::ConvertName(a->name);
    };
    name(entry.bot1Avatar, entry.bot1ID);
    name(entry.bot2Avatar, entry.bot2ID);
    name(entry.bot3Avatar, entry.bot3ID);
    // A filled lock time is never overwritten here, so reopening does not restart it. Only this
    // branch saves.
    if (entry.isSecret && !entry.isPlayed && entry.timeLock.empty()) {
        entry.timeLock = FormatDateTime(data_.Clock().Now());
        data_.Save();
    }
    return index;
}

}  // namespace spades

#pragma once
// The campaign data asset (assets/campaign.json): one JSON object {"campaignList": [...]}
// holding every campaign entry, in campaign order, in the level profile's JSON form. The
// profile owner reads it into the player's campaign list on a first run and rebuilds the list
// from it after each load of the save (DataManager::ReadCampaignData, SyncCampaign), so a new
// version of the content changes prizes, opponents and levels without losing progress.
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/JsonRecord.h"
#include "records/LevelProfile.h"

namespace spades {

struct CampaignData {
    std::vector<LevelProfile> campaignList;

    bool operator==(const CampaignData&) const = default;
    static constexpr auto Fields() {
        return std::tuple{Field("campaignList", &CampaignData::campaignList)};
    }
};

// The asset in `file`; nullopt, with one log line, when it cannot be read or holds no campaign
// list. Entries of the wrong form are dropped (one line says how many).
std::optional<CampaignData> LoadCampaignData(const std::filesystem::path& file);

// Carries the stored progress into the asset's list, entry by entry by position while both
// lists have one: a secret entry's lock text, and isPlayed and lastGameWon when set (a stored
// false never clears a flag). Extra asset entries start without progress; extra stored
// entries are not carried.
void CarryProgress(const std::vector<LevelProfile>& stored, std::vector<LevelProfile>& asset);

}  // namespace spades

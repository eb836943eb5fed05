/*
 * Reads the campaign list from its JSON file and merges a player's stored progress into such a
 * list. Loading gives up only when the file or the list itself is unusable; CarryProgress then
 * edits the fresh list in place and leaves the stored one untouched.
 */
#include "profile/CampaignData.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/JsonRecordText.h"
#include "platform/Storage.h"

namespace spades {

std::optional<CampaignData> LoadCampaignData(const std::filesystem::path& file) {
    const ReadResult read = ReadTextFile(file);
    if (read.status != ReadStatus::Ok) {
        spdlog::error("campaign data '{}' is not readable{}", file.string(),
                      read.error.empty() ? "" : " (" + read.error + ")");
        return std::nullopt;
    }
    JsonReadNotes notes;
    auto data = ReadJsonRecord<CampaignData>(read.text, &notes);
    // good[0] belongs to campaignList, the first and only entry of CampaignData::Fields().
    if (!data || !notes.good[0]) {
        spdlog::error("campaign data '{}' holds no campaign list", file.string());
        return std::nullopt;
    }
    if (notes.wrongForm > 0)
        spdlog::error(
            "campaign data '{}': {} values of the wrong form dropped or left at their "
            "defaults",
            file.string(), notes.wrongForm);
    return data;
}

void CarryProgress(const std::vector<LevelProfile>& stored, std::vector<LevelProfile>& asset) {
    // With 3 stored and 5 asset entries, indexes 0 to 2 are merged. Nothing compares the entries'
    // identity, so inserting or reordering campaign entries would move progress to other levels;
    // new ones belong at the end.
    const std::size_t both = std::min(stored.size(), asset.size());
    for (std::size_t i = 0; i < both; ++i) {
        const LevelProfile& old = stored[i];
        LevelProfile& entry = asset[i];
        // An empty stored lock text leaves the asset's own in place.
        if (old.isSecret && !old.timeLock.empty()) entry.timeLock = old.timeLock;
        if (old.isPlayed) entry.isPlayed = true;
        if (old.lastGameWon) entry.lastGameWon = true;
    }
}

}  // namespace spades

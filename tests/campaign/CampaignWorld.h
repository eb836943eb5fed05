#pragma once
// A campaign on a fresh profile: the small campaign of tests/campaign/campaign.json (levels 1,
// 2 and 4 ordinary, 3 and 5 secret), a returning player whose save holds it with whatever
// progress the test gives, the profile owner on a fixed wall clock, and the campaign made on
// top (which syncs the save with the asset, as the application does).
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "campaign/Campaign.h"
#include "profile/ProfileWorld.h"

namespace spades::test {

inline const char* const kTestCampaign = SPADES_TEST_CAMPAIGN;

inline std::vector<LevelProfile> TestCampaignList() {
    const auto asset = LoadCampaignData(kTestCampaign);
    if (!asset) ADD_FAILURE() << "the test campaign does not load";
    return asset ? asset->campaignList : std::vector<LevelProfile>{};
}

// Entry indices of the test campaign.
namespace entry {
inline constexpr std::size_t kLevel1Easy = 0, kLevel1Normal = 1, kLevel1Hard = 2;
inline constexpr std::size_t kLevel2Easy = 3, kSecret3 = 6, kLevel4Easy = 7, kSecret5 = 10;
}  // namespace entry

struct CampaignWorld {
    // The save holds the test campaign changed by `progress`, and `stars` stars.
    explicit CampaignWorld(const std::function<void(std::vector<LevelProfile>&)>& progress = {},
                           std::int32_t stars = 0, ItemCatalogues catalogues = TestCatalogues()) {
        PlayerData stored = SampleProfile(0);
        stored.profileList = TestCampaignList();
        if (progress) progress(stored.profileList);
        stored.star = stars;
        profiles.StoreReturningPlayer(stored);
        data = profiles.Make(std::move(catalogues));
        data->campaignData = kTestCampaign;
        campaign = std::make_unique<Campaign>(*data);
    }

    std::vector<LevelProfile>& List() { return data->data.profileList; }
    FixedWallClock& Clock() { return profiles.clock; }

    ProfileWorld profiles;
    std::unique_ptr<DataManager> data;
    std::unique_ptr<Campaign> campaign;
};

}  // namespace spades::test

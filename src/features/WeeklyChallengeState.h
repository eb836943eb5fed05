#pragma once
// The weekly challenge's remote data: the week's prize table and its match, as the cloud
// client last read them. The weekly challenge's screens show them; the week's settlement
// pays from the prize table.
#include <optional>
#include <string>
#include <vector>

#include "profile/WeekleChallengeReward.h"
#include "records/LevelProfile.h"

namespace spades {

struct WeeklyChallengeState {
    std::vector<WeekleChallengeReward> rewardList;  // ranks 1 to 5, then everyone below
    std::string weeklyChallengeData;                // JSON of the week's match, as received
    std::optional<LevelProfile> data;               // the week's match, once one could be read
};

}  // namespace spades

#pragma once
// The prize of one weekly challenge rank (ranks 1 to 5, then everyone below): the rows of the
// weekly prize table, the pending prize in the key-value state, and what AddWeeklyReward
// grants. `item` is a catalogue id, 0 for none.
#include <cstdint>

#include "platform/JsonRecord.h"

namespace spades {

struct WeekleChallengeReward {
    std::int32_t coinReward = 0;
    std::int32_t cashReward = 0;
    std::int32_t item = 0;
    std::int32_t rewardCount = 0;

    bool operator==(const WeekleChallengeReward&) const = default;
    static constexpr auto Fields() {
        using W = WeekleChallengeReward;
        return std::tuple{Field("coinReward", &W::coinReward), Field("cashReward", &W::cashReward),
                          Field("item", &W::item), Field("rewardCount", &W::rewardCount)};
    }
};

}  // namespace spades

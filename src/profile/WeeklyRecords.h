#pragma once
// Records of the weekly challenge and the event leaderboards that the profile owner keeps.
#include <cstdint>
#include <string>

#include "platform/JsonRecord.h"

namespace spades {

// One leaderboard row.
struct PlayerWeeklyHighScore {
    std::string playerName;
    std::int32_t score = 0;

    bool operator==(const PlayerWeeklyHighScore&) const = default;
    static constexpr auto Fields() {
        return std::tuple{Field("playerName", &PlayerWeeklyHighScore::playerName),
                          Field("score", &PlayerWeeklyHighScore::score)};
    }
};

// The prize of one weekly rank (ranks 1 to 5, then everyone below). `item` is a catalogue
// id, 0 for none.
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

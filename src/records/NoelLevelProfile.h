#pragma once
// The configuration of a seasonal event match. The match controller keeps it beside the level
// profile: its limitRound ends a flashMode match, and the chips of a won match are written
// into its currencyReward fields.
#include <cstdint>
#include <string>

#include "platform/JsonRecord.h"
#include "records/ItemBase.h"
#include "vocab/AILevel.h"
#include "vocab/GameMode.h"

namespace spades {

struct DrawReward {
    BuyCurrency currency = BuyCurrency::Cash;
    std::int32_t amount = 0;

    bool operator==(const DrawReward&) const = default;
    static constexpr auto Fields() {
        return std::tuple{Field("currency", &DrawReward::currency),
                          Field("amount", &DrawReward::amount)};
    }
};

struct NoelLevelProfile {
    std::int32_t cost = 0;
    std::int32_t currencyReward_1 = 0;
    std::int32_t currencyReward_2 = 0;
    std::int32_t currencyReward_3 = 0;
    std::int32_t limitRound = 0;
    std::int32_t targetPoint = 0;
    std::int32_t teammate = 0;
    DrawReward drawReward;
    AILevel bot1 = AILevel::Lv1;
    std::int32_t bot1Avatar = 0;
    std::string bot1ID;
    AILevel bot2 = AILevel::Lv1;
    std::int32_t bot2Avatar = 0;
    std::string bot2ID;
    AILevel bot3 = AILevel::Lv1;
    std::string bot3ID;
    std::int32_t bot3Avatar = 0;
    GameMode mode = GameMode::ClassicSolo;

    bool operator==(const NoelLevelProfile&) const = default;
    static constexpr auto Fields() {
        using N = NoelLevelProfile;
        return std::tuple{Field("cost", &N::cost),
                          Field("currencyReward_1", &N::currencyReward_1),
                          Field("currencyReward_2", &N::currencyReward_2),
                          Field("currencyReward_3", &N::currencyReward_3),
                          Field("limitRound", &N::limitRound),
                          Field("targetPoint", &N::targetPoint),
                          Field("teammate", &N::teammate),
                          Field("drawReward", &N::drawReward),
                          Field("bot1", &N::bot1),
                          Field("bot1Avatar", &N::bot1Avatar),
                          Field("bot1ID", &N::bot1ID),
                          Field("bot2", &N::bot2),
                          Field("bot2Avatar", &N::bot2Avatar),
                          Field("bot2ID", &N::bot2ID),
                          Field("bot3", &N::bot3),
                          Field("bot3ID", &N::bot3ID),
                          Field("bot3Avatar", &N::bot3Avatar),
                          Field("mode", &N::mode)};
    }
};

}  // namespace spades

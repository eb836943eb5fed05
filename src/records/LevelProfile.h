#pragma once
// The configuration of one match and of its prize. Campaign entries live in the profile's
// campaign list and the match controller works on the entry itself, so progress flags written
// after a match reach the save file with the next save. Generated profiles (daily course,
// event) and the weekly challenge's profile use the same record and the same JSON form.
#include <cstdint>
#include <string>

#include "platform/JsonRecord.h"
#include "vocab/AILevel.h"
#include "vocab/GameMode.h"

namespace spades {

enum class DifficultLevel : std::int32_t { Easy = 0, Normal = 1, Hard = 2 };
enum class RequireType : std::int32_t { Stage = 0, Star = 1 };

template <>
struct EnumBounds<DifficultLevel> {
    static constexpr bool known = true;
    static constexpr int min = 0, max = 2;
};
template <>
struct EnumBounds<RequireType> {
    static constexpr bool known = true;
    static constexpr int min = 0, max = 1;
};

struct LevelProfile {
    std::int32_t level = 0;
    DifficultLevel difficultLevel = DifficultLevel::Easy;
    std::int32_t goldReward = 0;
    std::int32_t crystalReward = 0;
    std::int32_t chestReward = 0;
    std::int32_t targetPoint = 0;
    std::int32_t teammate = 0;
    bool isPlayed = false;
    bool isSecret = false;
    RequireType type = RequireType::Stage;
    std::int32_t amountOfRequire = 0;
    AILevel bot1 = AILevel::Lv1;
    std::int32_t bot1Avatar = 0;
    std::string bot1ID;
    AILevel bot2 = AILevel::Lv1;
    std::int32_t bot2Avatar = 0;
    std::string bot2ID;
    AILevel bot3 = AILevel::Lv1;
    std::string bot3ID;  // stands before bot3Avatar, unlike the other two players
    std::int32_t bot3Avatar = 0;
    GameMode mode = GameMode::ClassicSolo;
    std::string timeLock;
    bool lastGameWon = false;

    bool operator==(const LevelProfile&) const = default;

    static constexpr auto Fields() {
        using P = LevelProfile;
        return std::tuple{Field("level", &P::level),
                          Field("difficultLevel", &P::difficultLevel),
                          Field("goldReward", &P::goldReward),
                          Field("crystalReward", &P::crystalReward),
                          Field("chestReward", &P::chestReward),
                          Field("targetPoint", &P::targetPoint),
                          Field("teammate", &P::teammate),
                          Field("isPlayed", &P::isPlayed),
                          Field("isSecret", &P::isSecret),
                          Field("type", &P::type),
                          Field("amountOfRequire", &P::amountOfRequire),
                          Field("bot1", &P::bot1),
                          Field("bot1Avatar", &P::bot1Avatar),
                          Field("bot1ID", &P::bot1ID),
                          Field("bot2", &P::bot2),
                          Field("bot2Avatar", &P::bot2Avatar),
                          Field("bot2ID", &P::bot2ID),
                          Field("bot3", &P::bot3),
                          Field("bot3ID", &P::bot3ID),
                          Field("bot3Avatar", &P::bot3Avatar),
                          Field("mode", &P::mode),
                          Field("timeLock", &P::timeLock),
                          Field("lastGameWon", &P::lastGameWon)};
    }
};

}  // namespace spades

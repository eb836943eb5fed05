#pragma once
// The draw records of the daily course: a stage's three computer strengths, its target score
// and its rule variant, each drawn by weight (percent) from a configured table, and the
// course's prize. The three drawn records make the stage's level profile
// (campaign/GeneratedProfiles.h); the tables are features/DailyCourseTables.h.
#include <cstdint>

#include "platform/JsonRecord.h"
#include "vocab/AILevel.h"
#include "vocab/GameMode.h"

namespace spades {

struct BotLevel {
    std::int32_t difficult = 0;  // the stage (1 to 3) it may be drawn for
    AILevel bot1Level = AILevel::Lv1;
    AILevel bot2Level = AILevel::Lv1;
    AILevel bot3Level = AILevel::Lv1;
    std::int32_t percent = 0;

    bool operator==(const BotLevel&) const = default;
    static constexpr auto Fields() {
        return std::tuple{
            Field("difficult", &BotLevel::difficult), Field("bot1Level", &BotLevel::bot1Level),
            Field("bot2Level", &BotLevel::bot2Level), Field("bot3Level", &BotLevel::bot3Level),
            Field("percent", &BotLevel::percent)};
    }
};

struct TargetPoint {
    std::int32_t point = 0;
    std::int32_t percent = 0;
    std::int32_t difficult = 0;  // the stage (1 to 3) it may be drawn for

    bool operator==(const TargetPoint&) const = default;
    static constexpr auto Fields() {
        return std::tuple{Field("point", &TargetPoint::point),
                          Field("percent", &TargetPoint::percent),
                          Field("difficult", &TargetPoint::difficult)};
    }
};

struct DailyCourseGameMode {
    GameMode mode = GameMode::ClassicSolo;
    std::int32_t percent = 0;
    std::int32_t difficult = 0;  // a label only; the draw does not read it

    bool operator==(const DailyCourseGameMode&) const = default;
    static constexpr auto Fields() {
        return std::tuple{Field("mode", &DailyCourseGameMode::mode),
                          Field("percent", &DailyCourseGameMode::percent),
                          Field("difficult", &DailyCourseGameMode::difficult)};
    }
};

struct DailyCourseReward {
    std::int32_t coinReward = 0;
    std::int32_t cashReward = 0;  // crystals
    std::int32_t itemReward = 0;  // neither shown nor granted
    std::int32_t ticketReward = 0;
    std::int32_t percent = 0;

    bool operator==(const DailyCourseReward&) const = default;
    static constexpr auto Fields() {
        return std::tuple{Field("coinReward", &DailyCourseReward::coinReward),
                          Field("cashReward", &DailyCourseReward::cashReward),
                          Field("itemReward", &DailyCourseReward::itemReward),
                          Field("ticketReward", &DailyCourseReward::ticketReward),
                          Field("percent", &DailyCourseReward::percent)};
    }
};

}  // namespace spades

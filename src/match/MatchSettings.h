#pragma once
// Match configuration shipped in assets/settings.json. A missing or damaged file leaves the
// defaults in force (one log line says so).
#include <cstdint>
#include <string>

#include "platform/JsonRecord.h"

namespace spades {

struct MatchSettings {
    // Won (both partners take no trick) or lost (both take tricks) by a double-nil side.
    std::int32_t nilBonus = 200;

    static constexpr auto Fields() {
        return std::tuple{Field("nilBonus", &MatchSettings::nilBonus)};
    }

    static MatchSettings Load(const std::string& path);
};

}  // namespace spades

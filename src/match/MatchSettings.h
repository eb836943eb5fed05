#pragma once
// The match's numbers in the shipped settings (platform/Settings.h).
#include <cstdint>

#include "platform/Settings.h"

namespace spades {

struct MatchSettings {
    // Won (both partners take no trick) or lost (both take tricks) by a double-nil side.
    std::int32_t nilBonus = 200;

    static MatchSettings Read(const Settings& settings);
};

}  // namespace spades

#pragma once
// Who plays a seat in the simulator: one of the five computer strengths, or the coach,
// named `Expert`. The coach is no strength of the level profile: an Expert bot keeps a
// placeholder strength in the profile, which the coach never reads.
#include <optional>
#include <string>
#include <string_view>

#include "vocab/AILevel.h"

namespace spades {

struct SeatPlayer {
    AILevel level = AILevel::Lv5;
    bool expert = false;

    SeatPlayer() = default;
    SeatPlayer(AILevel strength) : level(strength) {}  // a strength is a seat player
    static SeatPlayer Expert() {
        SeatPlayer p;
        p.expert = true;
        return p;
    }

    std::string Name() const { return expert ? "Expert" : LevelName(level); }
    // "Lv1".."Lv5" (or "1".."5") and "Expert"; nullopt for anything else.
    static std::optional<SeatPlayer> Parse(std::string_view text) {
        if (text == "Expert") return Expert();
        if (const auto level = ParseLevel(text)) return SeatPlayer(*level);
        return std::nullopt;
    }
    bool operator==(const SeatPlayer&) const = default;
};

}  // namespace spades

#pragma once
// The mode and rule lines that the level popups, the daily course and the weekly challenge
// show for a match: "MODE: CLASSIC - TEAM (250)" and "Playing with classic rule of Spades.".
// The two modes outside the twelve rule variants (solo, flashMode) have none.
#include <optional>
#include <string>
#include <string_view>

#include "vocab/GameMode.h"

namespace spades {

struct ModeLines {
    std::string modeText;
    std::string ruleText;
};

// nullopt for solo and flashMode: their screens leave both lines as they were.
std::optional<ModeLines> ModeText(GameMode mode, int targetPoint);

}  // namespace spades

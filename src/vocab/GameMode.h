#pragma once
// Rule variants and match phases. The two mode classes (solo-scored and partnership) decide
// scoring, seating, layout and which card-play routine the computer players use.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vocab/EnumBounds.h"

namespace spades {

enum class GameMode : std::int32_t {
    ClassicSolo = 0,
    ClassicTeam = 1,
    NoFaceSolo = 2,
    NoFaceTeam = 3,
    BlindBidSolo = 4,
    BlindBidTeam = 5,
    SuicideSolo = 6,
    SuicideTeam = 7,
    MirrorSolo = 8,
    MirrorTeam = 9,
    WhizSolo = 10,
    WhizTeam = 11,
    solo = 12,
    flashMode = 13,
};
constexpr int kGameModeCount = 14;

template <>
struct EnumBounds<GameMode> {
    static constexpr bool known = true;
    static constexpr int min = 0, max = kGameModeCount - 1;
};

enum class GameState : std::int32_t { Play = 0, Bid = 1, Other = 2 };

constexpr bool IsSoloScored(GameMode m) {
    const int v = static_cast<int>(m);
    return m == GameMode::flashMode || (v <= 10 && v % 2 == 0);
}
constexpr bool IsPartnership(GameMode m) {
    return !IsSoloScored(m);
}
constexpr bool IsNoFace(GameMode m) {
    return m == GameMode::NoFaceSolo || m == GameMode::NoFaceTeam;
}
constexpr bool IsBlindBid(GameMode m) {
    return m == GameMode::BlindBidSolo || m == GameMode::BlindBidTeam;
}
constexpr bool IsSuicide(GameMode m) {
    return m == GameMode::SuicideSolo || m == GameMode::SuicideTeam;
}
constexpr bool IsMirror(GameMode m) {
    return m == GameMode::MirrorSolo || m == GameMode::MirrorTeam;
}
constexpr bool IsWhiz(GameMode m) {
    return m == GameMode::WhizSolo || m == GameMode::WhizTeam;
}

constexpr std::array<std::string_view, kGameModeCount> kGameModeNames = {
    "ClassicSolo",  "ClassicTeam", "NoFaceSolo",  "NoFaceTeam", "BlindBidSolo",
    "BlindBidTeam", "SuicideSolo", "SuicideTeam", "MirrorSolo", "MirrorTeam",
    "WhizSolo",     "WhizTeam",    "solo",        "flashMode"};

constexpr std::string_view ModeName(GameMode m) {
    return kGameModeNames[static_cast<int>(m)];
}

// A mode by its name (case and spaces ignored, so "Classic Solo" as the menu spells it) or by
// its number.
std::optional<GameMode> ParseGameMode(std::string_view text);
// "ClassicSolo, ClassicTeam, …": every name, for help texts and errors.
std::string ModeNameList();

}  // namespace spades

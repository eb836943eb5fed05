#include "vocab/GameMode.h"

#include <charconv>

namespace spades {

std::optional<GameMode> ParseGameMode(std::string_view text) {
    for (int i = 0; i < kGameModeCount; ++i)
        if (kGameModeNames[i] == text) return static_cast<GameMode>(i);
    int value = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && end == text.data() + text.size() && value >= 0 &&
        value < kGameModeCount)
        return static_cast<GameMode>(value);
    return std::nullopt;
}

}  // namespace spades

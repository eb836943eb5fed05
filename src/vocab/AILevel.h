#pragma once
// Strength of a computer player, weakest Lv1 to strongest Lv5.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vocab/EnumBounds.h"

namespace spades {

enum class AILevel : std::int32_t { Lv1 = 0, Lv2 = 1, Lv3 = 2, Lv4 = 3, Lv5 = 4 };

template <>
struct EnumBounds<AILevel> {
    static constexpr bool known = true;
    static constexpr int min = 0, max = 4;
};

// The strength is `floor` or stronger.
constexpr bool AtLeast(AILevel level, AILevel floor) {
    return static_cast<int>(level) >= static_cast<int>(floor);
}

inline std::string LevelName(AILevel level) {
    return "Lv" + std::to_string(static_cast<int>(level) + 1);
}

// "Lv1".."Lv5" (or "1".."5"); nullopt for anything else.
inline std::optional<AILevel> ParseLevel(std::string_view text) {
    if (text.size() == 3 && text.substr(0, 2) == "Lv") text.remove_prefix(2);
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '5')
        return static_cast<AILevel>(text[0] - '1');
    return std::nullopt;
}

}  // namespace spades

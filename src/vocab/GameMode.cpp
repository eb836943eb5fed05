/*
 * Reads a mode from typed text, trying every name first and then the whole text as a number, and
 * lists the names for messages.
 */
#include "vocab/GameMode.h"

#include <cctype>
#include <charconv>

namespace spades {
namespace {

// "Blind Bid Solo", "blindbidsolo" and "BlindBidSolo" name the same mode.
bool SameName(std::string_view typed, std::string_view name) {
    std::size_t n = 0;
    for (const char c : typed) {
        if (c == ' ') continue;
        // The length test comes first, so name[n] is not read past the end when the typed text is
        // longer.
        if (n == name.size() || std::tolower(static_cast<unsigned char>(c)) !=
                                    std::tolower(static_cast<unsigned char>(name[n])))
            return false;
        ++n;
    }
    // A typed text that stops early, such as "Classic", is no match.
    return n == name.size();
}

}  // namespace

std::string ModeNameList() {
    std::string list;
    for (const auto name : kGameModeNames)
        list.append(list.empty() ? "" : ", ").append(name);
    return list;
}

std::optional<GameMode> ParseGameMode(std::string_view text) {
    for (int i = 0; i < kGameModeCount; ++i)
        if (SameName(text, kGameModeNames[i])) return static_cast<GameMode>(i);
    int value = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must use up the whole text, so "3x" is refused, as are "14" and "-1" for their
    // range.
    if (ec == std::errc() && end == text.data() + text.size() && value >= 0 &&
        value < kGameModeCount)
        return static_cast<GameMode>(value);
    return std::nullopt;
}

}  // namespace spades

/*
 * Splits the mode number in two to build the lines: half of it picks the rule family from a table,
 * and its parity picks solo or team.
 */
#include "campaign/ModeText.h"

#include <array>

namespace spades {

namespace {

struct Rule {
    std::string_view family;  // "CLASSIC" in "MODE: CLASSIC - SOLO ("
    std::string_view line;
};

// One entry per pair of rule variants (solo, team), in GameMode order.
constexpr std::array<Rule, 6> kRules{{
    {"CLASSIC", "Playing with classic rule of Spades."},
    {"NOFACE", "Play without Jack, Queen and King. Ace is the highest card."},
    {"BLINDBID", "Bid before seeing your cards."},
    {"SUICIDE", "Only bid 4 or higher."},
    {"MIRROR", "The system bid automatic with the numbers of spades card in your hand."},
    {"WHIZ", "Bid with Nil or the numbers of spades card in your hand."},
}};

}  // namespace

std::optional<ModeLines> ModeText(GameMode mode, int targetPoint) {
    const int m = static_cast<int>(mode);
    // Twelve or more would index past the six rules, so the range is checked before the table is
    // read.
    if (m < 0 || m >= 12) return std::nullopt;
    // Mode 5 with target 250 takes rule 2 and is odd, giving "MODE: BLINDBID - TEAM (250)".
    const Rule& rule = kRules[static_cast<std::size_t>(m / 2)];
    ModeLines lines;
    lines.modeText = "MODE: " + std::string(rule.family) +
                     (m % 2 == 0 ? " - SOLO (" : " - TEAM (") + std::to_string(targetPoint) + ")";
    lines.ruleText = std::string(rule.line);
    return lines;
}

}  // namespace spades

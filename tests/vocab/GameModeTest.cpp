/*
 * Checks that mode names typed by a person or printed by the program parse to the right mode, and
 * that anything else gives no value.
 */
#include <gtest/gtest.h>

#include "vocab/GameMode.h"

namespace spades {
namespace {

// Case and spaces are ignored, but a hyphen, a partial name or trailing characters are refused, as
// are numbers outside the modes.
TEST(ParseGameMode, NamesAsWrittenAsTheMenuSpellsThemOrByNumber) {
    const struct {
        const char* text;
        std::optional<GameMode> mode;
    } cases[] = {
        {"ClassicSolo", GameMode::ClassicSolo},
        {"Classic Solo", GameMode::ClassicSolo},
        {"blind bid team", GameMode::BlindBidTeam},
        {"BLINDBIDTEAM", GameMode::BlindBidTeam},
        {"solo", GameMode::solo},
        {"Flash Mode", GameMode::flashMode},
        {"11", GameMode::WhizTeam},
        {"0", GameMode::ClassicSolo},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"Classic", std::nullopt},
        {"ClassicSoloX", std::nullopt},
        {"Classic-Solo", std::nullopt},
        {"14", std::nullopt},
        {"-1", std::nullopt},
        {"3x", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseGameMode(c.text), c.mode) << '"' << c.text << '"';
}

TEST(ParseGameMode, EveryListedNameParsesBackToItsMode) {
    const std::string list = ModeNameList();
    // Walks the enum by number, so a mode added within the count is covered without editing this
    // test.
    for (int i = 0; i < kGameModeCount; ++i) {
        const auto mode = static_cast<GameMode>(i);
        EXPECT_NE(list.find(ModeName(mode)), std::string::npos) << ModeName(mode);
        EXPECT_EQ(ParseGameMode(ModeName(mode)), mode);
    }
}

}  // namespace
}  // namespace spades

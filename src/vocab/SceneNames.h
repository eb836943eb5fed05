#pragma once
// The names of the game's three scenes. Scenes are loaded by name, and the engine, the sound
// manager and the screens test which one is up by comparing names, so every such name is
// spelt here once.
#include <string_view>

namespace spades::SceneNames {

// The start scene: it only opens the menu (or a match asked for on the command line).
inline constexpr std::string_view Start = "Start";
inline constexpr std::string_view MainMenu = "MainMenu";
// The match table.
inline constexpr std::string_view MainScene = "MainScene";

}  // namespace spades::SceneNames

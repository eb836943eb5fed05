#pragma once
// The main menu until the full hub exists: pick one of the twelve rule variants and the
// strength of each computer player, then play. A first-time player's first match is the
// tutorial whatever is picked.
#include <string>

#include "vocab/GameMode.h"

namespace spades {

class Application;
class Scene;

void BuildMainMenuScene(Scene& scene, Application& app);

// "BlindBidSolo" -> "Blind Bid Solo".
std::string ModeTitle(GameMode mode);

}  // namespace spades

#pragma once
// The main menu scene: the hub (menus/MainUIHandler.h) and the popups on its host, the quick
// match popup of any mode, the campaign's map and level popups (campaign/CampaignMenu.h) and
// the statistics popup; then the hub's start order, and the popup the first menu opens with
// (--open) or, back from a campaign level, the map.
#include <string>

#include "vocab/GameMode.h"

namespace spades {

class Application;
class Scene;

void BuildMainMenuScene(Scene& scene, Application& app);

// "BlindBidSolo" -> "Blind Bid Solo".
std::string ModeTitle(GameMode mode);

}  // namespace spades

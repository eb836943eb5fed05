#pragma once
// The main menu until the full hub exists: a hub that shows the picked game and computer
// players, and two popups on the popup host to change them (one of the twelve rule variants;
// the strength of each computer player), then play; the campaign button, which opens the
// campaign map (campaign/CampaignMenu.h), the shop button (shop/ShopPopupController.h), and the
// daily course and gift wheel buttons, greyed when their content was refused. The back key
// closes the open popup, else it closes the game. A first-time player's first match is the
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

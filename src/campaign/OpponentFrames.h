#pragma once
// The three computer players of a match as the level popups and the daily course show them:
// a frame each, with the avatar (child 1) and the name (child 2), and under it a strength bar
// of five segments lit from the left. The frame and bar looks mark the partner.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "campaign/CampaignLooks.h"
#include "platform/Scene.h"
#include "records/ItemBase.h"
#include "records/LevelProfile.h"
#include "vocab/AILevel.h"

namespace spades {

using NodeTrio = std::array<Node*, 3>;

// Frames "bot1" to "bot3" side by side at height y; their bars are "difficultBar" inside.
void AddOpponentFrames(Node& parent, float y, NodeTrio& bot, NodeTrio& bars);

// Lv1 lights one segment, Lv5 all five; a value outside Lv1 to Lv5 hides all five.
void SetBotDifficult(AILevel level, Node& bar);

// The strengths on the bars, the catalogue pictures of the profile's avatars and the names.
void ShowOpponents(const NodeTrio& bot, const NodeTrio& bars, const LevelProfile& profile,
                   const std::vector<AvatarItem>& avatars, const std::array<std::string, 3>& names);

// Every frame and bar in the opponents' look, the partner's (1 to 3; 0 none) in the ally look.
void ShowAlly(const NodeTrio& bot, const NodeTrio& bars, std::int32_t ally,
              const PanelLooks& looks);

}  // namespace spades

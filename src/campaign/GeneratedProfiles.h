#pragma once
// Level profiles made at run time instead of read from the campaign data: a daily-course stage
// from its three draws, and a seasonal event match from its record; and the avatar of a
// computer player drawn to suit its strength. The daily course and the seasonal event call
// them with the avatar catalogue (DataManager::AvatarItemData) and the game's generator.
#include <cstdint>
#include <vector>

#include "features/DailyCourseDraws.h"
#include "platform/Random.h"
#include "records/ItemBase.h"
#include "records/LevelProfile.h"
#include "records/NoelLevelProfile.h"
#include "vocab/AILevel.h"

namespace spades {

// One avatar of the strength's pool, each place of it equally likely (avatar 39 stands twice
// in the Lv3 pool); a strength outside Lv1..Lv5 draws any id from 0 to 59.
std::int32_t GenerateBotAvatar(AILevel level, Random& random);

// A daily-course stage: the strengths, an avatar drawn for each (players 1, 2, 3 in turn) with
// its catalogue name, the target and the mode; a partner (teammate 1) in every mode but the
// six solo-scored rule variants. Everything else keeps its default: no level, no prize.
LevelProfile MakeLevelProfile(const BotLevel& bots, const TargetPoint& target,
                              const DailyCourseGameMode& mode,
                              const std::vector<AvatarItem>& avatars, Random& random);

// A seasonal event match: the strengths, avatars (with their catalogue names) and mode of the
// record, nothing else; the match controller keeps the record beside it for the rest.
LevelProfile MakeLevelProfile(const NoelLevelProfile& event,
                              const std::vector<AvatarItem>& avatars);

}  // namespace spades

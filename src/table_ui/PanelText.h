#pragma once
// Texts shared by the round status panel, the pause panel and the table: computer players'
// short names, the match title, the score change of a round, the target line and the round
// counter in its place; the colours of labels and score rows.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Color.h"

namespace spades {

// Labels beside numbers ("pts", "TARGET", column heads): quieter than the numbers.
inline constexpr Color kCaptionText{0.72f, 0.8f, 0.86f, 1};
// Bands behind every other score row; the player's own row in the player's blue.
inline constexpr Color kRowBand{1, 1, 1, 0.05f};
inline constexpr Color kOwnRowBand{0.3f, 0.55f, 1, 0.16f};

class GameController;
class Node;

// The first word of a display name; a word longer than 6 letters is cut to 4 and "...".
std::string ShortName(std::string_view displayName);
// Short names of computer players 1, 2 and 3 of the current level profile.
std::array<std::string, 3> BotShortNames(const GameController& game);
// "SECRET", "LEVEL n" or (level 0) "QUICK MATCH", overridden by the weekly challenge, daily course
// and event titles.
std::string MatchTitle(const GameController& game);
// Restarting is offered only in ordinary campaign matches.
bool RestartOffered(const GameController& game);
// "+" before a gain (or no change), the plain negative number after a loss.
std::string ChangeText(std::int32_t now, std::int32_t before);
// The target over the losing limit, in red.
std::string TargetLine(std::int32_t target);
// flashMode shows the round counter with `roundText` in place of the target holder; every
// other mode the target holder.
void ShowTargetOrRound(const GameController& game, Node& targetHolder, Node& roundCounter,
                       std::string roundText);

}  // namespace spades

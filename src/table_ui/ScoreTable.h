#pragma once
// The score table of the round status panel and the result panels: a header row and one row
// per seat (solo-scored modes) or per side (partnership modes), each of six cells: name, bid,
// tricks, bags, points and the change of the last round. Rows 1 to 4 are seats 0 to 3 ("You"
// and the short names of computer players 1 to 3); in a partnership row 1 is the player's side
// (seats 0 and 2), row 2 the other, with the bids and tricks of both seats summed.
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace spades {

class GameController;
class Node;

// The header and the rows under `parent`, filling the band from `top` down by `height`; row r
// (from 1) is named rowName(r).
std::vector<Node*> BuildScoreRows(Node& parent, bool team, float top, float height,
                                  const std::function<std::string(int)>& rowName);

// The six cells of every row, from the match as it stands.
void FillScoreRows(const GameController& game, bool team, std::span<Node* const> rows);

}  // namespace spades

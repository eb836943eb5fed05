/*
 * Lays out and fills the score table. BuildScoreRows creates the header and two or four rows
 * without texts and returns them from top to bottom; FillScoreRows then writes into those rows, so
 * `team` has to be the same in both calls. The six columns have one order, shared by the header,
 * the layout arrays and ScoreRowTexts.
 */
#include "table_ui/ScoreTable.h"

#include <array>

#include "match/GameController.h"
#include "table_ui/PanelText.h"
#include "ui/NodeKit.h"

namespace spades {

namespace {
constexpr std::array<float, 6> kCellX{-170, -65, 0, 65, 135, 205};
constexpr std::array<float, 6> kCellWidth{150, 60, 60, 60, 80, 60};
constexpr std::array<const char*, 6> kHeaders{"", "Bid", "Tricks", "Bags", "Points", "+/-"};
constexpr float kHeaderAbove = 27;

std::vector<std::array<std::string, 6>> ScoreRowTexts(const GameController& game, bool team) {
    const auto names = BotShortNames(game);
    std::vector<std::array<std::string, 6>> rows;
    if (team) {
        const std::array<std::string, 2> sideNames{"You \n and \n" + names[0],
                                                   names[1] + "\n and \n " + names[2]};
        const std::array<std::int32_t, 2> last{game.team1LastPoint, game.team2LastPoint};
        // A side is players s and s + 2, whose bids and tricks are added: bids of 3 and 4 show as
        // 7. Bags and points come from the side's own totals, so 130 points after 60 give "+70".
        for (std::size_t s = 0; s < 2; ++s) {
            const PlayerController& a = game.Player(static_cast<int>(s));
            const PlayerController& b = game.Player(static_cast<int>(s) + 2);
            const std::int32_t point = game.teamPoint[s];
            rows.push_back({sideNames[s], std::to_string(a.bid + b.bid),
                            std::to_string(a.trick + b.trick), std::to_string(game.teamBag[s]),
                            std::to_string(point), ChangeText(point, last[s])});
        }
        return rows;
    }
    // Solo rows take their numbers from the player itself; names is shifted by one because player
    // 0 is the human.
    for (std::size_t i = 0; i < 4; ++i) {
        const PlayerController& p = game.Player(static_cast<int>(i));
        rows.push_back({i == 0 ? std::string("You") : names[i - 1], std::to_string(p.bid),
                        std::to_string(p.trick), std::to_string(p.bag), std::to_string(p.point),
                        ChangeText(p.point, p.lastPoint)});
    }
    return rows;
}

}  // namespace

std::vector<Node*> BuildScoreRows(Node& parent, bool team, float top, float height,
                                  const std::function<std::string(int)>& rowName) {
    Node& header = AddRow(parent, "header", top + kHeaderAbove, 30, kCellX, kCellWidth, 18);
    for (std::size_t i = 0; i < kHeaders.size(); ++i) {
        header.Child(i)->SetText(kHeaders[i]);
        header.Child(i)->color = kCaptionText;
    }
    const std::size_t count = team ? 2 : 4;
    // With a height of 200, four rows get 50 each and are centred 25, 75, 125 and 175 below `top`,
    // while the header sits above it.
    const float pitch = height / static_cast<float>(count);
    std::vector<Node*> rows;
    for (std::size_t r = 0; r < count; ++r) {
        const float y = top - pitch * (static_cast<float>(r) + 0.5f);
        // A band behind every other row, the player's own row in the player's colour.
        if (r % 2 == 0)
            AddPicture(parent, "band" + std::to_string(r), "ui/white", {0, y}, {500, pitch - 4})
                .color = r == 0 ? kOwnRowBand : kRowBand;
        // Row names count from 1, so rowName is never asked for row 0.
        rows.push_back(&AddRow(parent, rowName(static_cast<int>(r) + 1), y, pitch - 4, kCellX,
                               kCellWidth, 18));
    }
    return rows;
}

void FillScoreRows(const GameController& game, bool team, std::span<Node* const> rows) {
    const auto texts = ScoreRowTexts(game, team);
    // Stops at the shorter of the two lists, so surplus rows keep their old text instead of
    // reading past the end of texts.
    for (std::size_t r = 0; r < rows.size() && r < texts.size(); ++r)
        for (std::size_t i = 0; i < texts[r].size(); ++i)
            rows[r]->Child(i)->SetText(texts[r][i]);
}

}  // namespace spades

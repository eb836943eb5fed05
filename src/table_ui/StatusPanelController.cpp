#include "table_ui/StatusPanelController.h"

#include "match/GameController.h"
#include "ui/NodeKit.h"
#include "table_ui/PanelText.h"

namespace spades {

namespace {
constexpr std::array<float, 6> kStatusCellX{-170, -65, 0, 65, 135, 205};
constexpr std::array<float, 6> kStatusCellWidth{150, 60, 60, 60, 80, 60};
constexpr std::array<const char*, 6> kHeaders{"", "Bid", "Tricks", "Bags", "Points", "+/-"};
// The rows of either variant fill the same band, so the buttons sit right under them.
constexpr float kRowsTop = 118, kRowsHeight = 236;

void SetCells(Node& row, const std::array<std::string, 6>& values) {
    for (std::size_t i = 0; i < values.size(); ++i)
        row.Child(i)->SetText(values[i]);
}
}  // namespace

StatusPanelNodes BuildStatusPanel(Node& parent, const std::string& name, bool team,
                                  const std::string& prefix) {
    StatusPanelNodes n;
    // Under the seat across the top, whose numbers stay whole in view above it, and over the
    // side seats' whole plates.
    Node& panel = AddModalPanel(parent, name, 0.55f, {0, 0}, {536, 600});
    n.panel = &panel;
    n.levelText = &AddText(panel, "levelText", "", {0, 262}, {440, 40}, 30);
    n.levelText->text->bold = true;
    n.targetPoint = &AddPicture(panel, "targetPoint", "", {0, 205}, {220, 60});
    AddText(*n.targetPoint, "targetCaption", "TARGET", {0, 24}, {220, 16}, 12).color = kCaptionText;
    n.targetPointText = &AddText(*n.targetPoint, "targetPointText", "", {0, -6}, {220, 48}, 20);
    n.flashModeGameCount = &AddText(panel, "flashModeGameCount", "", {0, 205}, {220, 40}, 24);
    Node& header = AddRow(panel, "header", 145, 30, kStatusCellX, kStatusCellWidth, 18);
    for (std::size_t i = 0; i < kHeaders.size(); ++i) {
        header.Child(i)->SetText(kHeaders[i]);
        header.Child(i)->color = kCaptionText;
    }
    const std::size_t rows = team ? 2 : 4;
    const float pitch = kRowsHeight / static_cast<float>(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        const float y = kRowsTop - pitch * (static_cast<float>(r) + 0.5f);
        // A band behind every other row, the player's own row in the player's colour.
        if (r % 2 == 0)
            AddPicture(panel, "band" + std::to_string(r), "ui/white", {0, y}, {500, pitch - 4})
                .color = r == 0 ? kOwnRowBand : kRowBand;
        Node& row = AddRow(
            panel, (team ? "team" : "player") + std::to_string(r + 1) + (team ? "Score" : "Object"),
            y, pitch - 4, kStatusCellX, kStatusCellWidth, 18);
        (team ? n.teamScore[r] : n.playerObject[r]) = &row;
    }
    n.continueButton =
        &AddButton(panel, prefix + "ContinueButton", "CONTINUE", {0, -170}, {230, 60}, nullptr);
    n.continuePlayButton = &AddButton(panel, prefix + "ContinuePlayButton", "NEXT ROUND", {0, -170},
                                      {230, 60}, nullptr);
    n.restartButton =
        &AddButton(panel, prefix + "StatusRestartButton", "RESTART", {0, -240}, {180, 50}, nullptr);
    return n;
}

StatusPanelController::StatusPanelController(GameController& game, StatusPanelNodes nodes,
                                             bool team)
    : game_(game), nodes_(nodes), team_(team) {
    nodes_.continueButton->button->onClick = [this] { Close(); };
}

void StatusPanelController::Wire(std::function<void()> continuePlay,
                                 std::function<void()> restart) {
    nodes_.continuePlayButton->button->onClick = [this, next = std::move(continuePlay)] {
        Close();
        next();
    };
    nodes_.restartButton->button->onClick = std::move(restart);
}

bool StatusPanelController::Shown() const {
    return nodes_.panel->active();
}

void StatusPanelController::Close() {
    nodes_.panel->SetActive(false);
}

void StatusPanelController::Open() {
    Fill();
    nodes_.restartButton->SetActive(RestartOffered(game_));
    SetTargetHolder();
    nodes_.continuePlayButton->SetActive(endRound);
    nodes_.continueButton->SetActive(!endRound);
    endRound = false;
    nodes_.panel->SetActive(true);
}

void StatusPanelController::OpenFinal() {
    Fill();
    SetTargetHolder();
    nodes_.restartButton->SetActive(false);
    nodes_.continuePlayButton->SetActive(false);
    nodes_.continueButton->SetActive(false);
    endRound = false;
    nodes_.panel->SetActive(true);
}

void StatusPanelController::Fill() {
    nodes_.levelText->SetText(MatchTitle(game_));
    const std::int32_t target = game_.CurrentProfile().targetPoint;
    nodes_.targetPointText->SetText(TargetLine(target));
    const auto names = BotShortNames(game_);
    if (team_) {
        const std::array<std::string, 2> sideNames{"You \n and \n" + names[0],
                                                   names[1] + "\n and \n " + names[2]};
        const std::array<std::int32_t, 2> last{game_.team1LastPoint, game_.team2LastPoint};
        for (std::size_t s = 0; s < 2; ++s) {
            const PlayerController& a = game_.Player(static_cast<int>(s));
            const PlayerController& b = game_.Player(static_cast<int>(s) + 2);
            const std::int32_t point = game_.teamPoint[s];
            SetCells(*nodes_.teamScore[s],
                     {sideNames[s], std::to_string(a.bid + b.bid),
                      std::to_string(a.trick + b.trick), std::to_string(game_.teamBag[s]),
                      std::to_string(point), ChangeText(point, last[s])});
        }
        return;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const PlayerController& p = game_.Player(static_cast<int>(i));
        SetCells(*nodes_.playerObject[i],
                 {i == 0 ? std::string("You") : names[i - 1], std::to_string(p.bid),
                  std::to_string(p.trick), std::to_string(p.bag), std::to_string(p.point),
                  ChangeText(p.point, p.lastPoint)});
    }
}

void StatusPanelController::SetTargetHolder() {
    ShowTargetOrRound(game_, *nodes_.targetPoint, *nodes_.flashModeGameCount,
                      "Round " + std::to_string(game_.gameCount) + "/" +
                          std::to_string(game_.kind.eventProfile.limitRound));
}

}  // namespace spades

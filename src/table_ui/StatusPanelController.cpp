/*
 * Builds the nodes of the round status panel and runs them afterwards. The builder hands back
 * plain pointers, the controller keeps them and writes the texts anew on each opening. The two
 * halves share the button actions: the constructor sets the one of the plain continue button, Wire
 * those of the other two, so Wire has to run before these do anything. endRound, set from outside
 * ahead of Open, picks which continue button shows.
 */
#include "table_ui/StatusPanelController.h"

#include "match/GameController.h"
#include "table_ui/PanelText.h"
#include "table_ui/ScoreTable.h"
#include "ui/NodeKit.h"

namespace spades {

namespace {
// The rows of either variant fill the same band, so the buttons sit right under them.
constexpr float kRowsTop = 118, kRowsHeight = 236;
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
    const auto rows = BuildScoreRows(panel, team, kRowsTop, kRowsHeight, [team](int r) {
        return (team ? "team" : "player") + std::to_string(r) + (team ? "Score" : "Object");
    });
    // A solo build fills only playerObject and a team build only teamScore; the other array stays
    // null, so the controller needs the same variant. The index is unchecked: at most 4 solo rows
    // and 2 team rows fit.
    for (std::size_t r = 0; r < rows.size(); ++r)
        (team ? n.teamScore[r] : n.playerObject[r]) = rows[r];
    // Shares its place with the next round button below; Open shows exactly one of the two.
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
        // Closing comes first, so that a panel opened again from within next() is not hidden
        // afterwards.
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
    // The flag holds for one opening. Without this reset, the next opening during play would offer
    // a new round.
    endRound = false;
    nodes_.panel->SetActive(true);
}

void StatusPanelController::Fill() {
    nodes_.levelText->SetText(MatchTitle(game_));
    nodes_.targetPointText->SetText(TargetLine(game_.CurrentProfile().targetPoint));
    if (team_)
        FillScoreRows(game_, true, nodes_.teamScore);
    else
        FillScoreRows(game_, false, nodes_.playerObject);
}

void StatusPanelController::SetTargetHolder() {
    // With gameCount 2 and limitRound 5 the counter text is "Round 2/5".
    ShowTargetOrRound(game_, *nodes_.targetPoint, *nodes_.flashModeGameCount,
                      "Round " + std::to_string(game_.gameCount) + "/" +
                          std::to_string(game_.kind.eventProfile.limitRound));
}

}  // namespace spades

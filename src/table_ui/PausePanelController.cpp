#include "table_ui/PausePanelController.h"

#include "match/GameController.h"
#include "profile/DataManager.h"
#include "table_ui/PanelText.h"
#include "ui/NodeKit.h"

namespace spades {

namespace {
constexpr std::array<float, 3> kPauseCellX{-110, 60, 150};
constexpr std::array<float, 3> kPauseCellWidth{200, 90, 70};

void SetCells(Node& row, std::string name, std::int32_t points, std::int32_t bags) {
    row.Child(0)->SetText(std::move(name));
    row.Child(1)->SetText(std::to_string(points));
    row.Child(2)->SetText(std::to_string(bags));
}
}  // namespace

PausePanelNodes BuildPausePanel(Node& parent, const std::string& name, bool team,
                                const std::string& prefix) {
    PausePanelNodes n;
    Node& panel = AddModalPanel(parent, name, 0.6f, {0, 10}, {480, 660});
    n.panel = &panel;
    AddText(panel, "title", "PAUSED", {0, 300}, {300, 40}, 32).text->bold = true;
    n.levelText = &AddText(panel, "levelText", "", {0, 255}, {420, 36}, 24);
    Node& header = AddRow(panel, "header", 205, 30, kPauseCellX, kPauseCellWidth);
    header.Child(1)->SetText("Points");
    header.Child(2)->SetText("Bags");
    if (team) {
        for (std::size_t s = 0; s < 2; ++s)
            n.teamScore[s] =
                &AddRow(panel, "team" + std::to_string(s + 1) + "Score",
                        150 - 80 * static_cast<float>(s), 60, kPauseCellX, kPauseCellWidth);
    } else {
        for (std::size_t i = 0; i < 4; ++i)
            n.playerScore[i] =
                &AddRow(panel, "player" + std::to_string(i + 1) + "Score",
                        160 - 52 * static_cast<float>(i), 44, kPauseCellX, kPauseCellWidth);
    }
    n.targetPoint = &AddPicture(panel, "targetPoint", "", {0, -45}, {220, 60});
    n.targetPointText = &AddText(*n.targetPoint, "targetPointText", "", {0, 0}, {220, 60}, 22);
    n.flashModeGameCount = &AddText(panel, "flashModeGameCount", "", {0, -45}, {220, 40}, 24);
    n.avatarIcon = &AddPicture(panel, "avatarIcon", "", {-120, -130}, {72, 72});
    n.cardicon = &AddPicture(panel, "cardicon", "", {0, -130}, {72, 72});
    n.boardIcon = &AddPicture(panel, "boardIcon", "", {120, -130}, {72, 72});
    n.resumeButton =
        &AddButton(panel, prefix + "ResumeButton", "RESUME", {0, -212}, {220, 58}, nullptr);
    n.restartButton =
        &AddButton(panel, prefix + "RestartButton", "RESTART", {-110, -280}, {190, 52}, nullptr);
    n.quitButton =
        &AddButton(panel, prefix + "QuitButton", "MENU", {110, -280}, {190, 52}, nullptr);
    return n;
}

PausePanelController::PausePanelController(GameController& game, FrameLoop& loop,
                                           const DataManager* data, PausePanelNodes nodes,
                                           bool team, BackKeyStack* backKeys)
    : game_(game), loop_(loop), data_(data), nodes_(nodes), team_(team), backKeys_(backKeys) {
    nodes_.resumeButton->button->onClick = [this] { Close(); };
}

PausePanelController::~PausePanelController() {
    if (Shown()) loop_.timeScale = 1;
}

void PausePanelController::Wire(std::function<void()> restart, std::function<void()> quit) {
    nodes_.restartButton->button->onClick = [this, restart = std::move(restart)] {
        Close();
        restart();
    };
    nodes_.quitButton->button->onClick = [this, quit = std::move(quit)] {
        Close();
        quit();
    };
}

bool PausePanelController::Shown() const {
    return nodes_.panel->active();
}

void PausePanelController::Open() {
    loop_.timeScale = 0;
    Fill();
    nodes_.panel->SetActive(true);
    // The panel takes the back key while it is open, and does nothing with it.
    if (backKeys_) back_ = backKeys_->Push([] {});
}

void PausePanelController::Close() {
    nodes_.panel->SetActive(false);
    loop_.timeScale = 1;
    back_.Release();
}

void PausePanelController::Fill() {
    nodes_.levelText->SetText(MatchTitle(game_));
    nodes_.restartButton->SetActive(RestartOffered(game_));

    const auto names = BotShortNames(game_);
    if (team_) {
        SetCells(*nodes_.teamScore[0], "You and " + names[0], game_.teamPoint[0], game_.teamBag[0]);
        SetCells(*nodes_.teamScore[1], names[1] + " and " + names[2], game_.teamPoint[1],
                 game_.teamBag[1]);
    } else {
        for (std::size_t i = 0; i < 4; ++i)
            SetCells(*nodes_.playerScore[i], i == 0 ? std::string("You") : names[i - 1],
                     game_.teamPoint[i], game_.teamBag[i]);
    }

    std::string avatar = "avatar/sam_porter", card = "cards/classic_blue_icon",
                board = "boards/green_felt_icon";
    if (data_) {
        if (!data_->avatar.empty()) avatar = data_->avatar;
        if (const auto* c = FindById(data_->CardItem, data_->data.currentCard.id))
            card = c->CardIcon;
        if (const auto* b = FindById(data_->BoardItemData, data_->data.currentBoard.id))
            board = b->BoardIcon;
    }
    nodes_.avatarIcon->picture = avatar;
    nodes_.cardicon->picture = card;
    nodes_.boardIcon->picture = board;

    nodes_.targetPointText->SetText(TargetLine(game_.targetPoint));
    ShowTargetOrRound(game_, *nodes_.targetPoint, *nodes_.flashModeGameCount,
                      "Round " + std::to_string(game_.gameCount + 1) + "/" +
                          std::to_string(game_.kind.eventProfile.limitRound));
}

}  // namespace spades

/*
 * Builds the pause panel's nodes and drives them. BuildPausePanel makes either two team rows or
 * four player rows and gives the buttons no action; the constructor then connects resume and
 * hints, while restart and quit do their work only after Wire. Open stops the loop's time, fills
 * the panel and shows it, and Close undoes this. The texts are a snapshot of the match taken by
 * Fill, which runs again when hints are switched.
 */
#include "table_ui/PausePanelController.h"

#include "match/GameController.h"
#include "profile/DataManager.h"
#include "profile/StateKeys.h"
#include "table_ui/PanelText.h"
#include "ui/NodeKit.h"

namespace spades {

namespace {
// Positions and widths of the name, points and bags cells, shared by the header and the score rows
// so that the columns line up.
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
    Node& panel = AddModalPanel(parent, name, 0.6f, {0, -15}, {536, 630});
    n.panel = &panel;
    AddText(panel, "title", "PAUSED", {0, 262}, {300, 40}, 32).text->bold = true;
    n.levelText = &AddText(panel, "levelText", "", {0, 222}, {420, 32}, 22);
    Node& header = AddRow(panel, "header", 178, 28, kPauseCellX, kPauseCellWidth);
    header.Child(1)->SetText("Points");
    header.Child(2)->SetText("Bags");
    for (std::size_t i = 1; i < 3; ++i)
        header.Child(i)->color = kCaptionText;
    // Rows fill one band in either variant.
    const std::size_t rows = team ? 2 : 4;
    // Four rows get 52 units each, with centres from 134 down to -22; two team rows get 104 each,
    // centred at 108 and 4.
    const float pitch = 208.0f / static_cast<float>(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        const float y = 160 - pitch * (static_cast<float>(r) + 0.5f);
        if (r % 2 == 0)
            AddPicture(panel, "band" + std::to_string(r), "ui/white", {0, y}, {480, pitch - 4})
                .color = r == 0 ? kOwnRowBand : kRowBand;
        Node& row = AddRow(panel, (team ? "team" : "player") + std::to_string(r + 1) + "Score", y,
                           pitch - 4, kPauseCellX, kPauseCellWidth);
        (team ? n.teamScore[r] : n.playerScore[r]) = &row;
    }
    n.targetPoint = &AddPicture(panel, "targetPoint", "", {0, -85}, {220, 60});
    AddText(*n.targetPoint, "targetCaption", "TARGET", {0, 24}, {220, 16}, 12).color = kCaptionText;
    n.targetPointText = &AddText(*n.targetPoint, "targetPointText", "", {0, -6}, {220, 48}, 20);
    // Shares the target's place; ShowTargetOrRound activates one of the two.
    n.flashModeGameCount = &AddText(panel, "flashModeGameCount", "", {0, -85}, {220, 40}, 24);
    // Each picture, captioned, opens the choice of its kind where the table offers one.
    const std::array<std::pair<Node**, const char*>, 3> items{
        {{&n.avatarIcon, "avatarIcon"}, {&n.cardicon, "cardicon"}, {&n.boardIcon, "boardIcon"}}};
    const std::array<const char*, 3> captions{"AVATAR", "CARDS", "TABLE"};
    for (std::size_t i = 0; i < items.size(); ++i) {
        const float x = 110.0f * (static_cast<float>(i) - 1);
        *items[i].first = &AddPicture(panel, items[i].second, "", {x, -152}, {56, 56});
        AddText(panel, std::string(items[i].second) + "Caption", captions[i], {x, -192}, {100, 14},
                12)
            .color = kCaptionText;
    }
    n.resumeButton =
        &AddButton(panel, prefix + "ResumeButton", "RESUME", {0, -232}, {220, 56}, nullptr);
    n.restartButton =
        &AddButton(panel, prefix + "RestartButton", "RESTART", {-110, -294}, {190, 48}, nullptr);
    n.quitButton =
        &AddButton(panel, prefix + "QuitButton", "MENU", {110, -294}, {190, 48}, nullptr);
    n.hintsButton =
        &AddButton(panel, prefix + "HintsButton", "HINTS ON", {198, 262}, {96, 34}, nullptr);
    return n;
}

PausePanelController::PausePanelController(GameController& game, FrameLoop& loop,
                                           const DataManager* data, KeyValueStore& store,
                                           PausePanelNodes nodes, bool team, BackKeyStack* backKeys)
    : game_(game),
      loop_(loop),
      data_(data),
      store_(store),
      nodes_(nodes),
      team_(team),
      backKeys_(backKeys) {
    // The handlers capture this, so the controller must outlive any click on its buttons.
    nodes_.resumeButton->button->onClick = [this] { Close(); };
    nodes_.hintsButton->button->onClick = [this] { SwitchHints(); };
}

// Flips the stored flag, then refills so that the button's label follows it. The table's HINT
// button reads the same key.
void PausePanelController::SwitchHints() {
    SetFlag(store_, StateKeys::HintsOff, !IsSet(store_, StateKeys::HintsOff));
    Fill();
}

// Leaving with the panel open would otherwise keep the loop's time at 0. Shown reads the panel
// node, so that node must still exist here.
PausePanelController::~PausePanelController() {
    if (Shown()) loop_.timeScale = 1;
}

// Neither function is checked, and an empty std::function would throw on the click. Each handler
// closes the panel before calling out, so the back key is released by then too.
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
    // Shown only once filled, so texts of an earlier pause do not appear.
    nodes_.panel->SetActive(true);
    // The panel takes the back key while it is open, and does nothing with it.
    if (backKeys_) back_ = backKeys_->Push([] {});
}

void PausePanelController::Close() {
    nodes_.panel->SetActive(false);
    // Time resumes at scale 1 even if Open found another value.
    loop_.timeScale = 1;
    back_.Release();
}

void PausePanelController::Fill() {
    nodes_.levelText->SetText(MatchTitle(game_));
    nodes_.restartButton->SetActive(RestartOffered(game_));
    nodes_.hintsButton->Child(0)->SetText(IsSet(store_, StateKeys::HintsOff) ? "HINTS OFF"
                                                                             : "HINTS ON");

    const auto names = BotShortNames(game_);
    if (team_) {
        SetCells(*nodes_.teamScore[0], "You and " + names[0], game_.teamPoint[0], game_.teamBag[0]);
        SetCells(*nodes_.teamScore[1], names[1] + " and " + names[2], game_.teamPoint[1],
                 game_.teamBag[1]);
    } else {
        // Player 0 is the human and names holds only the three computer players, hence names[i -
        // 1]. In a solo match the team arrays are read with one entry per player.
        for (std::size_t i = 0; i < 4; ++i)
            SetCells(*nodes_.playerScore[i], i == 0 ? std::string("You") : names[i - 1],
                     game_.teamPoint[i], game_.teamBag[i]);
    }

    ShowItems();

    nodes_.targetPointText->SetText(TargetLine(game_.targetPoint));
    // gameCount starts from 0 here, so 0 with a limit of 5 reads "Round 1/5". The text is built in
    // either case but used only in flashMode.
    ShowTargetOrRound(game_, *nodes_.targetPoint, *nodes_.flashModeGameCount,
                      "Round " + std::to_string(game_.gameCount + 1) + "/" +
                          std::to_string(game_.kind.eventProfile.limitRound));
}

// Starts from default pictures and replaces each one separately, so a null data_, an empty avatar
// name or an id not found among the items leaves that default in place.
void PausePanelController::ShowItems() {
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
}

}  // namespace spades

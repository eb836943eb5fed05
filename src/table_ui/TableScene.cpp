#include "table_ui/TableScene.h"

#include <spdlog/spdlog.h>

#include "match/GameController.h"
#include "platform/Assets.h"
#include "platform/SceneManager.h"
#include "table_ui/BidPanel.h"
#include "table_ui/PausePanelController.h"
#include "table_ui/StatusPanelController.h"
#include "table_ui/TableTutorial.h"
#include "table_ui/TouchController.h"
#include "table_ui/TutorialContent.h"
#include "table_ui/UIHandler.h"
#include "ui/BackKeyStack.h"
#include "ui/NodeKit.h"
#include "vocab/SceneNames.h"

namespace spades {

namespace {

// Seat pictures clockwise from the human at the bottom; the team layout leaves room for the
// partnership score table at the top.
constexpr std::array<Vec2, 4> kSoloSeats{{{-205, -70}, {-200, 110}, {0, 300}, {200, 110}}};
constexpr std::array<Vec2, 4> kTeamSeats{{{-205, -70}, {-200, 110}, {0, 282}, {200, 110}}};
// Where each seat's card lies in the trick.
constexpr std::array<Vec2, 4> kTrickSpots{{{0, -40}, {-90, 60}, {0, 160}, {90, 60}}};
// The human's seat sits at the bottom edge: the hand's rows rise from it and taken tricks
// fly there.
constexpr float kHumanSeatY = -470;
// Start of each seat's column of score, bid and bag texts, from its picture.
constexpr std::array<Vec2, 4> kInfoOffset{{{82, 18}, {0, -76}, {82, 18}, {0, -76}}};
constexpr float kInfoLine = 24;
constexpr Vec2 kAvatarSize{76, 76};

Node& Group(Node& parent, std::string name, Layer layer = Layer::Control) {
    Node& n = parent.AddChild(std::move(name));
    n.layer = layer;
    return n;
}

std::string SeatName(std::size_t i, const char* what) {
    return "player" + std::to_string(i + 1) + what;
}

void BuildSeats(Node& root, TableNodes& n) {
    n.avatarSoloPos = &Group(root, "avatarSoloPos");
    n.avatarTeamPos = &Group(root, "avatarTeamPos");
    for (std::size_t i = 0; i < 4; ++i) {
        Group(*n.avatarSoloPos, "pos" + std::to_string(i)).position = kSoloSeats[i];
        Group(*n.avatarTeamPos, "pos" + std::to_string(i)).position = kTeamSeats[i];
    }
    n.avatarSoloPos->SetActive(false);
    n.avatarTeamPos->SetActive(false);
    for (std::size_t i = 0; i < 4; ++i) {
        Node& seat = Group(root, "seat" + std::to_string(i + 1), Layer::World);
        seat.position = kSoloSeats[i];
        Node& avatar =
            AddPicture(seat, SeatName(i, "Avatar"), "", {0, 0}, kAvatarSize, Layer::World);
        avatar.z = 30;
        Node& frame = AddPicture(avatar, "frame", "ui/ring", {0, 0}, {84, 84}, Layer::World);
        frame.z = 29.5f;
        Node& background =
            AddPicture(avatar, "background", "ui/circle", {0, 0}, {92, 92}, Layer::World);
        background.z = 30.5f;  // behind the picture
        background.color = i == 0 ? kAllyBackground : kEnemyBackground;
        AddText(seat, SeatName(i, "Name"), i == 0 ? "You" : "", {0, -50}, {130, 24}, 18);
        Node& marker = AddPicture(seat, "leader", "ui/marker", {30, 30}, {26, 26});
        marker.color = kLeaderColor;
        marker.SetActive(false);
        n.avatarList[i] = &avatar;
    }
}

Node& AddInfo(Node& parent, std::string name, std::size_t seat, int line, Vec2 anchor) {
    const Vec2 at{anchor.x + kInfoOffset[seat].x,
                  anchor.y + kInfoOffset[seat].y - kInfoLine * static_cast<float>(line)};
    return AddText(parent, std::move(name), "", at, {90, 24}, 20);
}

void BuildSoloUI(Node& root, TableNodes& n) {
    n.soloUI = &Group(root, "soloUI");
    for (std::size_t i = 0; i < 4; ++i) {
        n.playerPoint[i] = &AddInfo(*n.soloUI, SeatName(i, "Point"), i, 0, kSoloSeats[i]);
        n.playerBid[i] = &AddInfo(*n.soloUI, SeatName(i, "Bid"), i, 1, kSoloSeats[i]);
        n.playerBag[i] = &AddInfo(*n.soloUI, SeatName(i, "Bag"), i, 2, kSoloSeats[i]);
        n.playerBag[i]->text->fontSize = 16;
    }
}

void BuildTeamUI(Node& root, TableNodes& n, UIHandler*& handler) {
    n.teamUI = &Group(root, "teamUI");
    for (std::size_t i = 0; i < 4; ++i)
        n.playerBidTeam[i] = &AddInfo(*n.teamUI, SeatName(i, "BidTeam"), i, 1, kTeamSeats[i]);
    Node& table = Group(*n.teamUI, "teamPointTable");
    n.teamPointTable = &table;
    // Large view: children 0-2.
    Node& large = AddWindow(table, "large", {0, 405}, {260, 100});
    AddText(large, "us", "US", {-65, 32}, {100, 24}, 16);
    AddText(large, "them", "THEM", {65, 32}, {100, 24}, 16);
    AddButton(large, "MinimizeButton", "-", {112, 32}, {30, 30},
              [&handler] { handler->MinimizedTable(); });
    n.team1PointMaximized = &AddText(table, "team1PointMaximized", "0", {-65, 405}, {110, 34}, 28);
    n.team1Bag = &AddText(*n.team1PointMaximized, "team1Bag", "0", {0, -30}, {110, 22}, 16);
    n.team2PointMaximized = &AddText(table, "team2PointMaximized", "0", {65, 405}, {110, 34}, 28);
    n.team2Bag = &AddText(*n.team2PointMaximized, "team2Bag", "0", {0, -30}, {110, 22}, 16);
    // Small view: children 3-5.
    Node& small = AddWindow(table, "small", {0, 432}, {200, 46});
    AddButton(small, "MaximizeButton", "+", {85, 0}, {30, 30},
              [&handler] { handler->MaximizedTable(); });
    n.team1PointMinimized = &AddText(table, "team1PointMinimized", "0", {-45, 432}, {80, 30}, 22);
    n.team2PointMinimized = &AddText(table, "team2PointMinimized", "0", {40, 432}, {80, 30}, 22);
    for (std::size_t i = 3; i < 6; ++i)
        table.Child(i)->SetActive(false);
}

Node& PlaceholderPanel(Node& root, std::string name) {
    return AddModalPanel(root, std::move(name), 0.6f, {0, 0}, {480, 640});
}

std::optional<TutorialContent> TutorialToPlay(const TableContext& c) {
    if (!c.offerTutorial || (!c.game.isTutorial() && !c.game.kind.forceTutorial))
        return std::nullopt;
    const std::string path =
        c.tutorialPath.empty() ? AssetDir() + "/tutorial.json" : c.tutorialPath;
    auto content = LoadTutorialContent(path);
    if (!content) spdlog::warn("tutorial content '{}' did not load; playing a normal match", path);
    return content;
}

Node& BuildTutorialCanvas(Node& root, const TutorialContent* content, TableNodes& n,
                          UIHandler*& handler) {
    Node& canvas = Group(root, "TutorialCanvas");
    canvas.SetActive(false);
    Group(canvas, "tutorialAnimate");
    Node& opening = Group(canvas, "openingMessage");
    AddWindow(opening, "window", {0, 60}, {460, 340});
    AddText(opening, "text", content ? content->openingText : "", {0, 110}, {420, 220}, 22);
    Node& next = AddButton(opening, "TutorialContinue", "CONTINUE", {0, -60}, {220, 60}, nullptr);
    next.button->onClick = [&handler, &next] {
        next.SetActive(false);
        handler->NextTutorial();
    };
    Node& bidding = Group(canvas, "biddingHint");
    // Hints lie over the top of the table: the score row and pause do nothing in the tutorial.
    AddWindow(bidding, "strip", {0, 400}, {528, 140});
    AddText(bidding, "text", content ? content->biddingText : "", {0, 400}, {500, 124}, 21);
    Node& play = Group(canvas, "playHint");
    AddWindow(play, "strip", {0, 400}, {528, 140});
    n.tutorialText = &AddText(play, "tutorialText", "", {0, 400}, {500, 124}, 21);
    n.tutorialPointer = &AddPicture(play, "tutorialPointer", "ui/pointer", {0, 0}, {48, 64});
    bidding.SetActive(false);
    play.SetActive(false);
    return canvas;
}

}  // namespace

void BuildTableScene(Scene& scene, const TableContext& c) {
    GameController& game = c.game;
    Node& root = scene.Root();
    TableNodes n;
    // Buttons made before the table controller exists call it through this slot.
    auto& handler = scene.Own<UIHandler*>(nullptr);

    for (int i = 0; i < 4; ++i) {
        const auto s = static_cast<std::size_t>(i);
        game.Player(i).cardPos = {kTrickSpots[s].x, kTrickSpots[s].y, 0};
        game.Player(i).position =
            i == 0 ? Vec3{0, kHumanSeatY, 0} : Vec3{kSoloSeats[s].x, kSoloSeats[s].y, 0};
    }

    n.board = &AddPicture(root, "board", "", {0, 0}, {kDesignWidth, kDesignHeight}, Layer::World);
    n.board->z = 1000;
    BuildSeats(root, n);
    n.cardDeck = &Group(root, "cardDeck", Layer::World);
    AddPicture(*n.cardDeck, "shadow", "ui/shadow", {4, -4}, {100, 138}, Layer::World).z = 51;
    n.cardDeck->Child(0)->color = {0, 0, 0, 0.4f};
    AddPicture(*n.cardDeck, "back", "", {0, 0}, kCardSize, Layer::World).z = 50;
    n.cardDeck->SetActive(false);
    n.shuffleAnim = &AddPicture(root, "shuffleAnim", "", {0, 0}, kCardSize, Layer::World);
    n.shuffleAnim->z = 45;
    n.shuffleAnim->SetActive(false);
    n.cards = &Group(root, "cards", Layer::World);
    n.flights = &Group(root, "flights", Layer::World);

    BuildSoloUI(root, n);
    BuildTeamUI(root, n, handler);
    n.targetPoint = &AddWindow(root, "targetPoint", {-195, 425}, {120, 70});
    n.targetPointText = &AddText(*n.targetPoint, "targetPointText", "", {0, 0}, {110, 64}, 22);
    n.flashModeGameCount = &AddText(root, "flashModeGameCount", "", {-195, 425}, {120, 64}, 20);
    n.flashModeGameCount->SetActive(false);
    n.breakOnAnimation = &AddPicture(root, "breakOnAnimation", "", {0, 60}, {160, 160});
    n.breakOnAnimation->SetActive(false);

    n.panel = &AddBackdrop(root, "panel", {0, 0, 0, 0.25f});
    n.panel->SetActive(false);
    Node& pause = AddButton(root, "PauseButton", "", {235, 435}, {56, 56},
                            [&handler] { handler->EnablePausePanel(); });
    pause.picture = "ui/pause";
    AddButton(root, "StatusButton", "SCORE", {222, 372}, {88, 44},
              [&handler] { handler->OpenStatusPanel(); });
    n.bidPanel = &BuildBidPanel(root);
    n.bidFX = n.bidPanel->Child(n.bidPanel->ChildCount() - 1);

    const auto content = TutorialToPlay(c);
    n.tutorialCanvas = &BuildTutorialCanvas(root, content ? &*content : nullptr, n, handler);

    const StatusPanelNodes soloStatus = BuildStatusPanel(root, "statusPanel", false, "");
    const StatusPanelNodes teamStatus = BuildStatusPanel(root, "statusPanelTeam", true, "Team");
    n.resultBar = &Group(root, "resultBar");
    // Inside the status window, between the score rows and the button.
    n.resultTitle = &AddText(*n.resultBar, "resultTitle", "", {0, -128}, {400, 56}, 42);
    n.resultTitle->text->bold = true;
    AddButton(*n.resultBar, "BackToMenuButton", "MENU", {0, -195}, {240, 64},
              [&handler] { handler->LeaveFinishedMatch(); });
    n.resultBar->SetActive(false);
    const PausePanelNodes soloPause = BuildPausePanel(root, "soloPausePanel", false, "");
    const PausePanelNodes teamPause = BuildPausePanel(root, "teamPausePanel", true, "Team");

    n.winSoloPanel = &PlaceholderPanel(root, "winSoloPanel");
    n.loseSoloPanel = &PlaceholderPanel(root, "loseSoloPanel");
    n.loseTeamPanel = &PlaceholderPanel(root, "loseTeamPanel");
    n.winTeamPanel = &PlaceholderPanel(root, "winTeamPanel");
    n.secretWinPanel = &PlaceholderPanel(root, "secretWinPanel");
    n.drawPanel = &PlaceholderPanel(root, "drawPanel");
    n.tutorialDeadPanel = &PlaceholderPanel(root, "tutorialDeadPanel");
    AddText(*n.tutorialDeadPanel, "text", "Well done!\nYou are ready for a real match.", {0, 60},
            {420, 120}, 26);
    AddButton(*n.tutorialDeadPanel, "TutorialDoneButton", "PLAY", {0, -80}, {220, 60},
              [&handler] { handler->CompleteTutotial(); });
    n.internetError = &AddText(root, "internetError", "No connection", {0, -300}, {300, 40}, 22);
    n.internetError->SetActive(false);

    auto& statusSolo = scene.Own<StatusPanelController>(game, soloStatus, false);
    auto& statusTeam = scene.Own<StatusPanelController>(game, teamStatus, true);
    auto& pauseSolo =
        scene.Own<PausePanelController>(game, c.loop, c.data, soloPause, false, c.backKeys);
    auto& pauseTeam =
        scene.Own<PausePanelController>(game, c.loop, c.data, teamPause, true, c.backKeys);
    auto& bids = scene.Own<BidPanel>(game, *n.bidPanel, *n.panel);
    TableTutorial* tutorial = nullptr;
    if (content)
        tutorial =
            &scene.Own<TableTutorial>(c.scenes, *content, *n.tutorialPointer, *n.tutorialText);
    // Touches read the cards where the last frame drew them, before the table moves them.
    scene.Own<TouchController>(game, c.scenes, c.loop);
    UIHandler& table = scene.Own<UIHandler>(
        c, n, TableControllers{bids, statusSolo, statusTeam, pauseSolo, pauseTeam, tutorial});
    handler = &table;
    if (c.backKeys)
        scene.Own<BackKeyHandle>(c.backKeys->SetDefault([&table] { table.BackButtonAndroid(); }));

    for (StatusPanelController* status : {&statusSolo, &statusTeam})
        status->Wire([&table] { table.NewRound(); }, [&table] { table.ReloadScene(); });
    for (PausePanelController* p : {&pauseSolo, &pauseTeam})
        p->Wire([&table] { table.ReloadScene(); },
                [&table] { table.LoadScene(SceneNames::MainMenu); });
}

}  // namespace spades

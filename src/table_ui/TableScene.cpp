/*
 * Builds the match table: first the nodes, then the controllers that work on them, and last the
 * links between the two. The helpers write pointers into one TableNodes as they go, and UIHandler
 * receives it complete, so it is made after those nodes and after the controllers it is given.
 * Buttons built earlier reach it through a pointer slot owned by the scene, which starts null and
 * is filled once the UIHandler exists. Several nodes are found later by child index, so the order
 * in which children are added matters.
 */
#include "table_ui/TableScene.h"

#include <spdlog/spdlog.h>

#include "match/GameController.h"
#include "menus/ResultPanels.h"
#include "platform/Assets.h"
#include "platform/SceneManager.h"
#include "shop/SelectSkinTabController.h"
#include "table_ui/BidPanel.h"
#include "table_ui/HintController.h"
#include "table_ui/PanelText.h"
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

// ---- the layout, in design units (origin at the screen's centre, y up) ----
// The human's picture sits at the bottom, just over the hand; the others clockwise from the
// left, the one across at the top. Both layouts seat everyone alike: the partnership score
// table lives under the target box, out of the seats' way.
constexpr std::array<Vec2, 4> kSeats{{{0, -80}, {-204, 140}, {0, 420}, {204, 140}}};
// Where each seat's card lies in the trick, around the trick's centre.
constexpr Vec2 kTrickCentre{0, 135};
// Seat 0's card lies 135 - 34 = 101 under the centre and seat 2's 101 over it; the side seats'
// cards lie 92 to the left and right.
constexpr std::array<Vec2, 4> kTrickSpots{{{0, 34}, {-92, 135}, {0, 236}, {92, 135}}};
// The human's seat sits at the bottom edge: the hand's rows rise from it and taken tricks
// fly there.
constexpr float kHumanSeatY = -476;
// Every seat alike: picture, name under it, then a plate of labelled numbers.
constexpr Vec2 kAvatarSize{70, 70};
constexpr float kAvatarDisc = 84;
constexpr float kNameY = -55;
constexpr float kInfoWidth = 128;
// Offsets from the seat's centre. The lines are 22 apart, the same height that AddPlate reckons
// for each line, so the two have to change together.
constexpr float kLine1Y = -78, kLine2Y = -100;
constexpr float kValueSize = 15, kCaptionSize = 12;
constexpr Color kPlateTint{0.03f, 0.06f, 0.09f, 0.5f};
constexpr Color kTurnGlow{1, 0.8f, 0.28f, 1};

Node& Group(Node& parent, std::string name, Layer layer = Layer::Control) {
    Node& n = parent.AddChild(std::move(name));
    n.layer = layer;
    return n;
}

std::string SeatName(std::size_t i, const char* what) {
    return "player" + std::to_string(i + 1) + what;
}

Vec2 Plus(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}

// A number of a seat's plate, bold and flush right against its label.
Node& AddValue(Node& parent, std::string name, Vec2 at, float width) {
    Node& n = AddText(parent, std::move(name), "", at, {width, 20}, kValueSize, TextAlign::Right);
    n.text->bold = true;
    return n;
}

Node& AddCaption(Node& parent, std::string name, std::string label, Vec2 at, float width,
                 TextAlign align = TextAlign::Left) {
    Node& n =
        AddText(parent, std::move(name), std::move(label), at, {width, 16}, kCaptionSize, align);
    n.color = kCaptionText;
    return n;
}

// The order of the Add calls is fixed by the way the nodes are found later. Under the seat come
// picture, name and leader marker, which makes the marker the third child; under the picture come
// glow and background, as first and second. A new child has to go after these.
void BuildSeats(Node& root, TableNodes& n) {
    n.avatarSoloPos = &Group(root, "avatarSoloPos");
    n.avatarTeamPos = &Group(root, "avatarTeamPos");
    for (std::size_t i = 0; i < 4; ++i) {
        Group(*n.avatarSoloPos, "pos" + std::to_string(i)).position = kSeats[i];
        Group(*n.avatarTeamPos, "pos" + std::to_string(i)).position = kSeats[i];
    }
    n.avatarSoloPos->SetActive(false);
    n.avatarTeamPos->SetActive(false);
    for (std::size_t i = 0; i < 4; ++i) {
        Node& seat = Group(root, "seat" + std::to_string(i + 1), Layer::World);
        seat.position = kSeats[i];
        Node& avatar =
            AddPicture(seat, SeatName(i, "Avatar"), "", {0, 0}, kAvatarSize, Layer::World);
        avatar.z = 30;
        // Whose turn it is: a glow around the disc, behind it.
        Node& turn = AddPicture(avatar, "turn", "ui/halo", {0, 0}, {124, 124}, Layer::World);
        // Larger z lies further back: picture 30, disc 30.5, glow 30.6. The glow is 124 wide and
        // the disc 84, so a ring of 20 shows all round.
        turn.z = 30.6f;
        turn.color = kTurnGlow;
        turn.SetActive(false);
        Node& background = AddPicture(avatar, "background", "ui/circle", {0, 0},
                                      {kAvatarDisc, kAvatarDisc}, Layer::World);
        background.z = 30.5f;  // behind the picture
        // Seat 2 starts in the enemy colour too, as suits a solo match; the mode is not looked at
        // here.
        background.color = i == 0 ? kAllyBackground : kEnemyBackground;
        Node& name = AddText(seat, SeatName(i, "Name"), i == 0 ? "You" : "", {0, kNameY},
                             {kInfoWidth, 20}, 16);
        name.text->bold = true;
        Node& marker = AddPicture(seat, "leader", "ui/marker", {31, 33}, {26, 26});
        marker.color = kLeaderColor;
        marker.SetActive(false);
        n.avatarList[i] = &avatar;
    }
}

// The plate under a seat's name, `lines` high, behind its numbers.
void AddPlate(Node& parent, std::size_t seat, int lines) {
    const float height = 22.0f * static_cast<float>(lines);
    // Keeps the plate's top edge at 67 under the seat's centre however many lines it has. Two
    // lines give a height of 44 and a centre at -78 + 11 - 22 = -89, so the plate runs from -67 to
    // -111; one line gives a centre at -78 and runs from -67 to -89.
    const Vec2 at = Plus(kSeats[seat], {0, kLine1Y + 11 - height / 2});
    AddWindow(parent, SeatName(seat, "Plate"), at, {kInfoWidth, height}).color = kPlateTint;
}

// "won/bid 2/4": the tricks taken over the bid, labelled.
Node& AddBidLine(Node& parent, std::size_t seat, const char* name, float y) {
    const Vec2 a = kSeats[seat];
    // The caption takes x from -60 to 0 and the number from 4 to 60, both inside the plate's half
    // width of 64.
    AddCaption(parent, SeatName(seat, "BidCaption"), "won/bid", Plus(a, {-30, y}), 60);
    return AddValue(parent, SeatName(seat, name), Plus(a, {32, y}), 56);
}

void BuildSoloUI(Node& root, TableNodes& n) {
    n.soloUI = &Group(root, "soloUI");
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec2 a = kSeats[i];
        AddPlate(*n.soloUI, i, 2);
        // "120 pts  3 bags"
        n.playerPoint[i] = &AddValue(*n.soloUI, SeatName(i, "Point"), Plus(a, {-38, kLine1Y}), 44);
        // Spans along the line, from the seat's centre: points -60 to -16, their label -12 to 10,
        // bags 12 to 30, their label 33 to 63. The plate ends at 64, so a wider number field needs
        // room taken from a neighbour.
        AddCaption(*n.soloUI, SeatName(i, "PointCaption"), "pts", Plus(a, {-1, kLine1Y}), 22);
        n.playerBag[i] = &AddValue(*n.soloUI, SeatName(i, "Bag"), Plus(a, {21, kLine1Y}), 18);
        AddCaption(*n.soloUI, SeatName(i, "BagCaption"), "bags", Plus(a, {48, kLine1Y}), 30);
        n.playerBid[i] = &AddBidLine(*n.soloUI, i, "Bid", kLine2Y);
    }
}

// The partnership score table: children 0-2 the large view (labels, minimise; side 0's and
// side 1's points, each with its bags), 3-5 the small one.
void BuildTeamUI(Node& root, TableNodes& n, UIHandler*& handler) {
    n.teamUI = &Group(root, "teamUI");
    for (std::size_t i = 0; i < 4; ++i) {
        AddPlate(*n.teamUI, i, 1);
        n.playerBidTeam[i] = &AddBidLine(*n.teamUI, i, "BidTeam", kLine1Y);
    }
    Node& table = Group(*n.teamUI, "teamPointTable");
    n.teamPointTable = &table;
    constexpr float us = -226, them = -146;
    Node& large = AddWindow(table, "large", {-186, 338}, {160, 84});
    // The captions are children of the window at x = -186, while the numbers hang on the table
    // itself. Adding 186 turns the shared columns into window offsets: US at -226 + 186 = -40,
    // THEM at -146 + 186 = 40.
    AddCaption(large, "us", "US", {us + 186, 26}, 70, TextAlign::Center);
    AddCaption(large, "them", "THEM", {them + 186, 26}, 70, TextAlign::Center);
    // Captures the slot by reference and not the pointer in it, which is still null at this point.
    // The slot belongs to the scene and so outlives this function.
    AddButton(large, "MinimizeButton", "-", {92, 26}, {24, 24},
              [&handler] { handler->MinimizedTable(); });
    // Returns the points text and hands the bag count out through `bag`. The bag count and its
    // caption hang under the points, so hiding the points for the small view takes them along.
    const auto side = [&](std::string name, float x, Node*& bag, std::string bagName) -> Node* {
        Node& points = AddText(table, std::move(name), "0", {x, 336}, {76, 30}, 24);
        points.text->bold = true;
        bag = &AddText(points, std::move(bagName), "0", {-8, -28}, {24, 16}, 13, TextAlign::Right);
        bag->text->bold = true;
        AddCaption(points, "bagCaption", "bags", {21, -28}, 30);
        return &points;
    };
    n.team1PointMaximized = side("team1PointMaximized", us, n.team1Bag, "team1Bag");
    n.team2PointMaximized = side("team2PointMaximized", them, n.team2Bag, "team2Bag");
    Node& small = AddWindow(table, "small", {-186, 352}, {160, 56});
    AddCaption(small, "us", "US", {us + 186, 14}, 70, TextAlign::Center);
    AddCaption(small, "them", "THEM", {them + 186, 14}, 70, TextAlign::Center);
    AddButton(small, "MaximizeButton", "+", {92, 12}, {24, 24},
              [&handler] { handler->MaximizedTable(); });
    n.team1PointMinimized = &AddText(table, "team1PointMinimized", "0", {us, 342}, {76, 26}, 20);
    n.team2PointMinimized = &AddText(table, "team2PointMinimized", "0", {them, 342}, {76, 26}, 20);
    for (Node* points : {n.team1PointMinimized, n.team2PointMinimized})
        points->text->bold = true;
    // The table starts in the large view. Children 3 to 5 are the small window and its two
    // numbers; a node added to the table ahead of them would shift these indices and hide the
    // wrong ones.
    for (std::size_t i = 3; i < 6; ++i)
        table.Child(i)->SetActive(false);
}

// Target score or round counter in the top left corner.
void BuildTargetBox(Node& root, TableNodes& n) {
    constexpr Vec2 at{-217, 430};
    AddWindow(root, "targetBox", at, {98, 80});
    // The window is a sibling of the target group and of the round counter, not their parent, so
    // it stays in view when either of them is hidden.
    n.targetPoint = &Group(root, "targetPoint");
    n.targetPoint->position = at;
    AddCaption(*n.targetPoint, "targetCaption", "TARGET", {0, 25}, 90, TextAlign::Center);
    n.targetPointText = &AddText(*n.targetPoint, "targetPointText", "", {0, -9}, {90, 48}, 19);
    n.targetPointText->text->bold = true;
    n.flashModeGameCount = &AddText(root, "flashModeGameCount", "", at, {90, 64}, 17);
    n.flashModeGameCount->text->bold = true;
    n.flashModeGameCount->SetActive(false);
}

// The context has to offer the tutorial, and the game has to be a tutorial or have forceTutorial
// set. Content that does not load ends in nullopt just like a refusal, so a missing file costs the
// tutorial but not the match.
std::optional<TutorialContent> TutorialToPlay(const TableContext& c) {
    if (!c.offerTutorial || (!c.game.isTutorial() && !c.game.kind.forceTutorial))
        return std::nullopt;
    const std::string path =
        c.tutorialPath.empty() ? AssetDir() + "/tutorial.json" : c.tutorialPath;
    auto content = LoadTutorialContent(path);
    if (!content) spdlog::warn("tutorial content '{}' did not load; playing a normal match", path);
    return content;
}

// A hint over the seat across, between the target box and the buttons, so both stay in view;
// it takes the presses that land on it.
Node& AddHintStrip(Node& parent, std::string text) {
    // The strip runs in x from 16 - 178 = -162 to 194. The target box ends at -168 and the SCORE
    // and HINT buttons begin at 200, which leaves a gap of 6 on either side.
    constexpr Vec2 at{16, 385};
    Node& strip = AddWindow(parent, "strip", at, {356, 166});
    strip.raycastTarget = true;
    strip.color.a = 1;
    return AddText(parent, "text", std::move(text), at, {340, 150}, 17);
}

Node& BuildTutorialCanvas(Node& root, const TutorialContent* content, TableNodes& n,
                          UIHandler*& handler) {
    Node& canvas = Group(root, "TutorialCanvas");
    canvas.SetActive(false);
    // TableTutorial shows its steps by child index: 1 the opening message, 2 the bidding hint, 3
    // the play hint. This empty group takes index 0, so removing it would shift all three.
    Group(canvas, "tutorialAnimate");
    Node& opening = Group(canvas, "openingMessage");
    // As wide as the screen: the side seats' plates do not peek out from under it.
    AddWindow(opening, "window", kTrickCentre, {536, 340}).color.a = 1;
    AddText(opening, "text", content ? content->openingText : "", Plus(kTrickCentre, {0, 50}),
            {460, 220}, 22);
    Node& next = AddButton(opening, "TutorialContinue", "CONTINUE", Plus(kTrickCentre, {0, -120}),
                           {220, 60}, nullptr);
    // Set after the button is made, because the action needs the button's own node. The button
    // hides itself before it calls on, so a second press cannot advance the tutorial again from
    // here.
    next.button->onClick = [&handler, &next] {
        next.SetActive(false);
        handler->NextTutorial();
    };
    Node& bidding = Group(canvas, "biddingHint");
    AddHintStrip(bidding, content ? content->biddingText : "");
    Node& play = Group(canvas, "playHint");
    // Starts empty; TableTutorial::SetTutorialString writes the line for each step.
    n.tutorialText = &AddHintStrip(play, "");
    n.tutorialText->name = "tutorialText";
    n.tutorialPointer = &AddPicture(play, "tutorialPointer", "ui/pointer", {0, 0}, {48, 64});
    bidding.SetActive(false);
    play.SetActive(false);
    return canvas;
}

}  // namespace

void BuildTableScene(Scene& scene, const TableContext& c) {
    GameController& game = c.game;
    Node& root = scene.Root();
    // Filled step by step below and passed on to UIHandler at the end. A node that the table needs
    // has to be stored here before that call.
    TableNodes n;
    // Buttons made before the table controller exists call it through this slot.
    auto& handler = scene.Own<UIHandler*>(nullptr);

    for (int i = 0; i < 4; ++i) {
        const auto s = static_cast<std::size_t>(i);
        game.Player(i).cardPos = {kTrickSpots[s].x, kTrickSpots[s].y, 0};
        // Seat 0 is the one whose position differs from its picture: (0, -476) at the bottom edge
        // against (0, -80) for the picture.
        game.Player(i).position =
            i == 0 ? Vec3{0, kHumanSeatY, 0} : Vec3{kSeats[s].x, kSeats[s].y, 0};
    }

    n.board = &AddPicture(root, "board", "", {0, 0}, {kDesignWidth, kDesignHeight}, Layer::World);
    // Far behind the other World nodes placed here, whose z runs from 30 to 51.
    n.board->z = 1000;
    BuildSeats(root, n);
    n.cardDeck = &Group(root, "cardDeck", Layer::World);
    n.cardDeck->position = kTrickCentre;
    // The shadow goes in first because the card back is looked up as the deck's second child. Its
    // z of 51 puts it behind the back at 50.
    AddPicture(*n.cardDeck, "shadow", "ui/shadow", {4, -4}, {100, 138}, Layer::World).z = 51;
    n.cardDeck->Child(0)->color = {0, 0, 0, 0.4f};
    AddPicture(*n.cardDeck, "back", "", {0, 0}, kCardSize, Layer::World).z = 50;
    n.cardDeck->SetActive(false);
    n.shuffleAnim = &AddPicture(root, "shuffleAnim", "", kTrickCentre, kCardSize, Layer::World);
    n.shuffleAnim->z = 45;
    n.shuffleAnim->SetActive(false);
    n.cards = &Group(root, "cards", Layer::World);
    n.flights = &Group(root, "flights", Layer::World);
    n.hintEdge = &AddPicture(root, "hintEdge", "ui/cardedge", {0, 0}, kCardSize, Layer::World);
    n.hintEdge->color = kHintColor;
    n.hintEdge->SetActive(false);

    BuildSoloUI(root, n);
    BuildTeamUI(root, n, handler);
    BuildTargetBox(root, n);
    n.breakOnAnimation = &AddPicture(root, "breakOnAnimation", "", kTrickCentre, {160, 160});
    n.breakOnAnimation->SetActive(false);

    // Clear: it only keeps presses from the table while the round is dealt and bid.
    n.panel = &AddBackdrop(root, "panel", {0, 0, 0, 0});
    // Added ahead of the bid panel, which therefore lies over it and can still be pressed while
    // this one blocks the table.
    n.panel->SetActive(false);
    n.pauseButton = &AddButton(root, "PauseButton", "", {242, 446}, {48, 48},
                               [&handler] { handler->EnablePausePanel(); });
    n.pauseButton->picture = "ui/pause";
    AddButton(root, "StatusButton", "SCORE", {234, 397}, {68, 36},
              [&handler] { handler->OpenStatusPanel(); });
    // Has no action and stays hidden at first. It is handed to the HintController, which is made
    // further down only if the context brings both replies and hintRandom; otherwise the button
    // remains hidden.
    Node& hintButton = AddButton(root, "HintButton", "HINT", {234, 352}, {68, 36}, nullptr);
    Node& hintSpinner =
        AddPicture(hintButton, "HintSpinner", "ui/spinner", {0, 0}, {26, 26}, Layer::Control);
    hintSpinner.color = kButtonText;
    hintSpinner.SetActive(false);
    hintButton.SetActive(false);
    n.bidPanel = &BuildBidPanel(root, kTrickCentre);
    // Takes the bid panel's last child as the effect, so whatever BuildBidPanel adds must go in
    // before that node.
    n.bidFX = n.bidPanel->Child(n.bidPanel->ChildCount() - 1);

    const auto content = TutorialToPlay(c);
    n.tutorialCanvas = &BuildTutorialCanvas(root, content ? &*content : nullptr, n, handler);

    // Both variants of the status and pause panels are built whatever the mode. The prefix keeps
    // their button names apart, as in "ContinueButton" and "TeamContinueButton".
    const StatusPanelNodes soloStatus = BuildStatusPanel(root, "statusPanel", false, "");
    const StatusPanelNodes teamStatus = BuildStatusPanel(root, "statusPanelTeam", true, "Team");
    const PausePanelNodes soloPause = BuildPausePanel(root, "soloPausePanel", false, "");
    const PausePanelNodes teamPause = BuildPausePanel(root, "teamPausePanel", true, "Team");

    auto& results = scene.Own<ResultPanels>(
        root, ResultPanelsContext{game, c.result, c.scenes, c.loop, c.data,
                                  [&handler] { handler->PlayErrorAnim(); }});
    n.tutorialDeadPanel = &AddModalPanel(root, "tutorialDeadPanel", 0.6f, {0, 0}, {480, 640});
    AddText(*n.tutorialDeadPanel, "text", "Well done!\nYou are ready for a real match.", {0, 60},
            {420, 120}, 26);
    AddButton(*n.tutorialDeadPanel, "TutorialDoneButton", "PLAY", {0, -80}, {220, 60},
              [&handler] { handler->CompleteTutotial(); });
    // Over the result panels' buttons.
    n.internetError = &AddText(root, "internetError", "No video right now.\nTry again later.",
                               {0, -150}, {440, 64}, 22);
    n.internetError->text->bold = true;
    n.internetError->SetActive(false);

    auto& statusSolo = scene.Own<StatusPanelController>(game, soloStatus, false);
    auto& statusTeam = scene.Own<StatusPanelController>(game, teamStatus, true);
    auto& pauseSolo = scene.Own<PausePanelController>(game, c.loop, c.data, c.store, soloPause,
                                                      false, c.backKeys);
    auto& pauseTeam =
        scene.Own<PausePanelController>(game, c.loop, c.data, c.store, teamPause, true, c.backKeys);
    auto& bids = scene.Own<BidPanel>(game, *n.bidPanel, *n.panel);
    // Stays null without the hint sources, as `tutorial` does without content; the table is given
    // both pointers as they are.
    HintController* hint = nullptr;
    if (c.replies && c.hintRandom)
        hint = &scene.Own<HintController>(
            game, c.loop, c.store, *c.replies, *c.hintRandom, bids,
            HintNodes{&hintButton, &hintSpinner, n.bidPanel->Find("HintMark"), n.bidPanel},
            c.onHintShown);
    TableTutorial* tutorial = nullptr;
    if (content)
        tutorial =
            &scene.Own<TableTutorial>(c.scenes, *content, *n.tutorialPointer, *n.tutorialText);
    // Touches read the cards where the last frame drew them, before the table moves them.
    scene.Own<TouchController>(game, c.scenes, c.loop);
    UIHandler& table =
        scene.Own<UIHandler>(c, n,
                             TableControllers{bids, statusSolo, statusTeam, pauseSolo, pauseTeam,
                                              results, tutorial, hint});
    // From here on the buttons made above reach the table. Before this line the slot is null, so
    // no press may be handled while the scene is still being built.
    handler = &table;
    // The scene holds the handle next to the table that the action calls. Without a key stack
    // nothing is registered.
    if (c.backKeys)
        scene.Own<BackKeyHandle>(c.backKeys->SetDefault([&table] { table.BackButtonAndroid(); }));

    // These actions capture the table directly instead of going through the slot, so they can be
    // set only now that it exists. Both variants get the same ones.
    for (StatusPanelController* status : {&statusSolo, &statusTeam})
        status->Wire([&table] { table.NewRound(); }, [&table] { table.ReloadScene(); });
    for (PausePanelController* p : {&pauseSolo, &pauseTeam})
        p->Wire([&table] { table.ReloadScene(); },
                [&table] { table.LoadScene(SceneNames::MainMenu); });

    // Over the pause panel: a change of avatar, card design or board shows on the table at once.
    if (c.shop) {
        // The callback is not told which kind of item changed, so it refreshes all the looks each
        // time.
        auto& looks = scene.Own<SelectionPanels>(root, *c.shop, c.backKeys, [&table] {
            table.SetAvatar();
            table.SetBoard();
            table.SetCard();
            table.SetItemIcon();
        });
        // Both pause panels open the same selection panels. `kind` is copied into each action,
        // because the list of pairs is gone once the loop ends.
        for (const PausePanelNodes* p : {&soloPause, &teamPause})
            for (const auto& [icon, kind] : {std::pair{p->avatarIcon, ItemType::Avatar},
                                             {p->cardicon, ItemType::Card},
                                             {p->boardIcon, ItemType::Board}})
                icon->button = ButtonState{true, [&looks, kind] { looks.Open(kind); }};
    }
}

}  // namespace spades

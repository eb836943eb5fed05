#include "app/AutoPlayer.h"

#include <array>
#include <cstdlib>

#include "app/Application.h"
#include "app/MenuTour.h"
#include "match/BidRules.h"
#include "match/MatchView.h"
#include "menus/DeadPanel.h"
#include "table_ui/HintController.h"
#include "table_ui/UIHandler.h"
#include "vocab/SceneNames.h"

namespace spades {

namespace {
constexpr double kActionGap = 0.25;
constexpr double kLookAgain = 1.0 / 60;

// How long a person reads each panel before pressing on, in game seconds.
constexpr double kReadBidPanel = 1.5;
constexpr double kReadPanel = 2.5;   // round status, tutorial hints
constexpr double kReadResult = 3.0;  // the end of a match
constexpr double kReadMenu = 1.0;
constexpr double kReadHint = 0.75;  // the lifted card of a hint

struct ForwardButton {
    const char* name;
    double read;
};

// Buttons that move a match on, in the order they are looked for.
constexpr std::array<ForwardButton, 6> kForwardButtons = {{{"TutorialContinue", kReadPanel},
                                                           {"ContinuePlayButton", kReadPanel},
                                                           {"TeamContinuePlayButton", kReadPanel},
                                                           {"ContinueButton", kReadResult},
                                                           {"TeamContinueButton", kReadResult},
                                                           {"TutorialDoneButton", kReadResult}}};

// A bid decision and a card decision on the same hand are different decisions.
constexpr std::uint64_t kBidDecision = 1;
}  // namespace

bool Pressable(const Node* n) {
    return n && n->ActiveInHierarchy() && (!n->button || n->button->interactable);
}

AutoPlayer::AutoPlayer(Application& app, bool fast, bool hints)
    : app_(app), fast_(fast), hints_(hints) {
    // Late: a press aims at where a node is drawn, after this frame moved it. Aimed earlier,
    // a card still sliding into the fan has moved on by the time the press lands, and the
    // press finds its neighbour, on some frame steps and not on others.
    app_.loop.AddLate(this);
    NewMenuTour();
    // A quick match is looked for on every menu; the whole tour goes on across scenes.
    app_.scenes.AddSceneLoaded([this](std::string_view scene) {
        if (scene == SceneNames::MainMenu && !app_.options.menuTour) NewMenuTour();
    });
}

void AutoPlayer::NewMenuTour() {
    tour_ = std::make_unique<MenuTour>(
        app_, MenuTour::Hands{[this](const Node& n) { return PressAfterReading(n, kReadMenu); },
                              [this] {
                                  app_.scenes.PressBack();
                                  reading_ = nullptr;
                                  cooldown_ = app_.loop.Routines().Start(Wait(kActionGap), this);
                              },
                              [this](const Node& n) { Press(n); }});
    if (app_.options.menuTour)
        tour_->AddStandardTour();
    else if (app_.options.event)
        tour_->AddEventMatch();
    else if (app_.options.campaignLevel != 0)
        tour_->AddCampaignLevel(app_.options.campaignLevel);
    else if (app_.options.weekly)
        tour_->AddWeeklyMatch();
    else
        tour_->AddQuickMatch();
}

const std::string& AutoPlayer::Problem() const {
    return tour_->problem;
}

AutoPlayer::~AutoPlayer() {
    app_.loop.Routines().StopAll(this);
    app_.loop.Remove(this);
}

Routine AutoPlayer::Wait(double seconds) {
    co_await WaitForSeconds{seconds};
}

void AutoPlayer::Press(const Node& node) {
    app_.pressAt(node.WorldPosition());
    ++presses_;
    reading_ = nullptr;
    cooldown_ = app_.loop.Routines().Start(Wait(kActionGap), this);
}

bool AutoPlayer::PressAfterReading(const Node& node, double readSeconds) {
    // Still on screen after its reading time (the wait ran out): on with it.
    if (fast_ || reading_ == &node) {
        Press(node);
        return true;
    }
    reading_ = &node;
    cooldown_ = app_.loop.Routines().Start(Wait(readSeconds), this);
    return false;
}

int AutoPlayer::PlannedBid() {
    GameController& g = app_.game;
    const std::uint64_t key = g.Player(0).playerDeck.Bits() << 1 | kBidDecision;
    if (plannedFor_ == key) return planned_;
    const AllowedBids allowed =
        AllowedHumanBids(g.gameMode, g.Player(0).playerDeck, g.TutorialMatch());
    plannedFor_ = key;
    planned_ = ClosestAllowedBid(allowed, g.ComputerBid(0));
    return planned_;
}

int AutoPlayer::PlannedCard() {
    GameController& g = app_.game;
    const std::uint64_t key = g.Player(0).playerDeck.Bits() << 1;
    if (plannedFor_ != key) {
        plannedFor_ = key;
        planned_ = g.ComputerCard(0);
    }
    return planned_;
}

namespace {
const HintController* TableHints() {
    const HintController* hint = UIHandler::_instance ? UIHandler::_instance->Hint() : nullptr;
    return hint && hint->Offered() ? hint : nullptr;
}
}  // namespace

// Presses HINT unless the coach already thinks; false when the table offers no hint.
bool AutoPlayer::AskHint() {
    const HintController* hint = TableHints();
    if (!hint) return false;
    if (!hint->Thinking())
        if (const Node* b = app_.scenes.Find("HintButton"); Pressable(b)) Press(*b);
    return true;
}

int AutoPlayer::HintedBid() {
    if (const HintController* hint = TableHints(); hint && hint->ShownBid())
        return *hint->ShownBid();
    return AskHint() ? -1 : PlannedBid();
}

CardId AutoPlayer::HintedCard() {
    if (const HintController* hint = TableHints(); hint && hint->ShownCard())
        return hint->ShownCard();
    return AskHint() ? 0 : PlannedCard();
}

void AutoPlayer::UpdateMenu() {
    if (app_.Finished()) return;
    tour_->Act();
    // A turn that started no wait looks again a frame later (a virtual run has no frames
    // otherwise).
    if (!app_.loop.Routines().IsRunning(cooldown_))
        cooldown_ = app_.loop.Routines().Start(Wait(kLookAgain), this);
}

bool AutoPlayer::UpdateResult() {
    if (app_.videoPanel.Shown()) {
        // Watched to its end, then closed.
        if (app_.localServices.video.SecondsLeft() <= 0)
            if (const Node* close = app_.scenes.Find("VideoCloseButton"); Pressable(close))
                Press(*close);
        return true;
    }
    const ResultPanel shown = app_.result.Panel();
    Node* panel = app_.scenes.Find(ResultPanelName(shown));
    if (shown == ResultPanel::TutorialEnd || !panel || !panel->ActiveInHierarchy()) return false;
    const Node* x2 = panel->Find("x2RewardButton");
    if (Pressable(x2) && app_.ads.IsLoaded() && !app_.result.watchedAds)
        PressAfterReading(*x2, kReadResult);
    else if (const Node* home = panel->Find("homeButton"); Pressable(home))
        PressAfterReading(*home, kReadResult);
    return true;
}

void AutoPlayer::UpdateTable() {
    GameController& g = app_.game;
    SceneManager& scenes = app_.scenes;
    if (UpdateResult()) return;
    for (const auto& [name, read] : kForwardButtons)
        if (const Node* b = scenes.Find(name); Pressable(b)) {
            PressAfterReading(*b, read);
            return;
        }
    if (const Node* panel = scenes.Find("BidPanel"); panel && panel->ActiveInHierarchy()) {
        const int bid = hints_ ? HintedBid() : PlannedBid();
        if (const Node* b = scenes.Find("Bid" + std::to_string(bid)); bid >= 0 && Pressable(b))
            PressAfterReading(*b, kReadBidPanel);
        return;
    }
    const bool myTurn =
        g.currentPlayer == 0 && g.state == GameState::Play && !g.Player(0).playerDeck.empty();
    const CardId card = !myTurn ? 0 : hints_ ? HintedCard() : PlannedCard();
    const Node* n = card ? scenes.Find("Card" + std::to_string(card)) : nullptr;
    if (!n || !n->ActiveInHierarchy()) {
        reading_ = nullptr;
        return;
    }
    // Only where a press finds this card: in a fan still sliding into place another card
    // may lie over its centre.
    const Vec2 at = n->WorldPosition();
    if (scenes.ControlAt(at) || scenes.WorldObjectAt(at) != n) return;
    // A hint's lifted card is looked at before it is played.
    if (hints_)
        PressAfterReading(*n, kReadHint);
    else
        Press(*n);
}

void AutoPlayer::Update() {
    if (app_.scenes.LoadPending() || app_.loop.Routines().IsRunning(cooldown_)) return;
    if (app_.game._scene == SceneNames::MainScene)
        UpdateTable();
    else if (app_.game._scene == SceneNames::MainMenu)
        UpdateMenu();
}

}  // namespace spades

#include "app/AutoPlayer.h"

#include <array>
#include <cstdlib>

#include "app/Application.h"
#include "match/BidRules.h"
#include "vocab/SceneNames.h"

namespace spades {

namespace {
constexpr double kActionGap = 0.25;

// Buttons that move a match on, in the order they are looked for.
constexpr std::array<const char*, 7> kForwardButtons = {
    "TutorialContinue",   "ContinuePlayButton", "TeamContinuePlayButton", "ContinueButton",
    "TeamContinueButton", "BackToMenuButton",   "TutorialDoneButton"};

bool Pressable(const Node* n) {
    return n && n->ActiveInHierarchy() && (!n->button || n->button->interactable);
}
}  // namespace

AutoPlayer::AutoPlayer(Application& app) : app_(app) {
    app_.loop.Add(this);
}

AutoPlayer::~AutoPlayer() {
    app_.loop.Routines().StopAll(this);
    app_.loop.Remove(this);
}

Routine AutoPlayer::Cooldown() {
    co_await WaitForSeconds{kActionGap};
}

void AutoPlayer::Press(const Node& node) {
    app_.pressAt(node.WorldPosition());
    ++presses_;
    cooldown_ = app_.loop.Routines().Start(Cooldown(), this);
}

int AutoPlayer::ChooseBid() const {
    GameController& g = app_.game;
    const AllowedBids allowed =
        AllowedHumanBids(g.gameMode, g.Player(0).playerDeck, g.TutorialMatch());
    const int wanted = g.ComputerBid(0);
    int best = -1;
    for (int b = 0; b < kBidButtons; ++b)
        if (allowed[static_cast<std::size_t>(b)] &&
            (best < 0 || std::abs(b - wanted) < std::abs(best - wanted)))
            best = b;
    return best;
}

void AutoPlayer::Update() {
    GameController& g = app_.game;
    SceneManager& scenes = app_.scenes;
    if (g._scene != SceneNames::MainScene || scenes.LoadPending()) return;
    if (app_.loop.Routines().IsRunning(cooldown_)) return;
    for (const char* name : kForwardButtons)
        if (const Node* b = scenes.Find(name); Pressable(b)) return Press(*b);
    if (const Node* panel = scenes.Find("BidPanel"); panel && panel->ActiveInHierarchy()) {
        const int bid = ChooseBid();
        if (const Node* b = scenes.Find("Bid" + std::to_string(bid)); bid >= 0 && Pressable(b))
            Press(*b);
        return;
    }
    if (g.currentPlayer != 0 || g.state != GameState::Play || g.Player(0).playerDeck.empty())
        return;
    const CardId card = g.ComputerCard(0);
    if (const Node* n = scenes.Find("Card" + std::to_string(card)); n && n->ActiveInHierarchy())
        Press(*n);
}

}  // namespace spades

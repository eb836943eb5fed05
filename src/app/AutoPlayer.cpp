#include "app/AutoPlayer.h"

#include <array>
#include <cstdlib>

#include "app/Application.h"
#include "campaign/CampaignRules.h"
#include "match/BidRules.h"
#include "match/MatchView.h"
#include "menus/DeadPanel.h"
#include "vocab/SceneNames.h"

namespace spades {

namespace {
constexpr double kActionGap = 0.25;

// How long a person reads each panel before pressing on, in game seconds.
constexpr double kReadBidPanel = 1.5;
constexpr double kReadPanel = 2.5;   // round status, tutorial hints
constexpr double kReadResult = 3.0;  // the end of a match
constexpr double kReadMenu = 1.0;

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

bool Pressable(const Node* n) {
    return n && n->ActiveInHierarchy() && (!n->button || n->button->interactable);
}

// A bid decision and a card decision on the same hand are different decisions.
constexpr std::uint64_t kBidDecision = 1;
}  // namespace

AutoPlayer::AutoPlayer(Application& app, bool fast) : app_(app), fast_(fast) {
    // Late: a press aims at where a node is drawn, after this frame moved it. Aimed earlier,
    // a card still sliding into the fan has moved on by the time the press lands, and the
    // press finds its neighbour, on some frame steps and not on others.
    app_.loop.AddLate(this);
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

void AutoPlayer::PressAfterReading(const Node& node, double readSeconds) {
    // Still on screen after its reading time (the wait ran out): on with it.
    if (fast_ || reading_ == &node) return Press(node);
    reading_ = &node;
    cooldown_ = app_.loop.Routines().Start(Wait(readSeconds), this);
}

int AutoPlayer::PlannedBid() {
    GameController& g = app_.game;
    const std::uint64_t key = g.Player(0).playerDeck.Bits() << 1 | kBidDecision;
    if (plannedFor_ == key) return planned_;
    const AllowedBids allowed =
        AllowedHumanBids(g.gameMode, g.Player(0).playerDeck, g.TutorialMatch());
    const int wanted = g.ComputerBid(0);
    int best = -1;
    for (int b = 0; b < kBidButtons; ++b)
        if (allowed[static_cast<std::size_t>(b)] &&
            (best < 0 || std::abs(b - wanted) < std::abs(best - wanted)))
            best = b;
    plannedFor_ = key;
    planned_ = best;
    return best;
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

void AutoPlayer::UpdateMenu() {
    if (app_.Finished()) return;
    if (app_.options.campaignLevel != 0) return UpdateCampaign();
    if (const Node* play = app_.scenes.Find("PlayButton"); Pressable(play))
        PressAfterReading(*play, kReadMenu);
}

void AutoPlayer::UpdateCampaign() {
    const std::int32_t level = app_.options.campaignLevel;
    const PlayerData& profile = app_.data.data;
    const auto entry = ChosenEntry(profile, level);
    if (!entry) {
        problem_ = "there is no campaign level " + std::to_string(level);
        return;
    }
    const LevelProfile& chosen = profile.profileList[*entry];
    const std::string prefix = chosen.isSecret ? "Secret" : "Campaign";
    if (const Node* play = app_.scenes.Find(prefix + "PlayButton"); Pressable(play)) {
        // The popup's Play does nothing for a level that may not be played: say so and stop.
        if (!MayPlay(chosen, profile, app_.wallClock.Now())) {
            problem_ = "campaign level " + std::to_string(level) +
                       " may not be played now (its requirement is not met or it is locked)";
            return;
        }
        return PressAfterReading(*play, kReadMenu);
    }
    const std::string node = (chosen.isSecret ? "Secret_" : "Level_") + std::to_string(level);
    if (const Node* n = app_.scenes.Find(node); Pressable(n)) PressAfterReading(*n, kReadMenu);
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
        if (const Node* b = scenes.Find(name); Pressable(b)) return PressAfterReading(*b, read);
    if (const Node* panel = scenes.Find("BidPanel"); panel && panel->ActiveInHierarchy()) {
        const int bid = PlannedBid();
        if (const Node* b = scenes.Find("Bid" + std::to_string(bid)); bid >= 0 && Pressable(b))
            PressAfterReading(*b, kReadBidPanel);
        return;
    }
    reading_ = nullptr;
    if (g.currentPlayer != 0 || g.state != GameState::Play || g.Player(0).playerDeck.empty())
        return;
    const CardId card = PlannedCard();
    const Node* n = scenes.Find("Card" + std::to_string(card));
    if (!n || !n->ActiveInHierarchy()) return;
    // Only where a press finds this card: in a fan still sliding into place another card
    // may lie over its centre.
    const Vec2 at = n->WorldPosition();
    if (!scenes.ControlAt(at) && scenes.WorldObjectAt(at) == n) Press(*n);
}

void AutoPlayer::Update() {
    if (app_.scenes.LoadPending() || app_.loop.Routines().IsRunning(cooldown_)) return;
    if (app_.game._scene == SceneNames::MainScene)
        UpdateTable();
    else if (app_.game._scene == SceneNames::MainMenu)
        UpdateMenu();
}

}  // namespace spades

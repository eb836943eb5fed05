#pragma once
// A match table world for tests: virtual clock, frame loop, scene manager (the first
// behaviour), seeded generator, in-memory store, match controller, a level profile, a sound
// manager over a recording player, the end of the match over a profile owner of its own and
// fakes of every service, and, on request, that owner handed to the table and the match (and
// with it the shop's selection panels over the pause panel). "MainScene" is the real table;
// "MainMenu" is an empty stand-in. Tests drive the table as a player would: taps on the drawn
// positions of its nodes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/ComputerSeats.h"
#include "features/MatchResult.h"
#include "match/GameController.h"
#include "menus/DeadPanel.h"
#include "online/Leaderboards.h"
#include "platform/Audio.h"
#include "platform/FrameLoop.h"
#include "platform/ReplyQueue.h"
#include "platform/SceneManager.h"
#include "profile/ProfileWorld.h"
#include "profile/StateKeys.h"
#include "services/AnalyticsManager.h"
#include "services/AudioManager.h"
#include "support/FakeServices.h"
#include "table_ui/TableScene.h"
#include "table_ui/UIHandler.h"
#include "ui/BackKeyStack.h"
#include "vocab/SceneNames.h"

namespace spades::test {

constexpr double kDealTime = GameController::kShuffleTime + 32 * GameController::kFlightGap;

// The leaderboard scores a match sends, recorded.
struct RecordingScores final : ScoreUploads {
    std::vector<std::pair<std::string, std::int32_t>> weekly, event;
    void UpdateWeeklyChallengeMatch(std::string_view name, std::int32_t score) override {
        weekly.emplace_back(name, score);
    }
    void UpdateNoelHighScore(std::string_view name, std::int32_t value) override {
        event.emplace_back(name, value);
    }
};

struct TableWorld {
    static std::unique_ptr<DataManager> MakeOwner(ProfileWorld& profiles) {
        auto owner = profiles.Make();
        owner->NewProfile();  // the starters of the catalogue in use
        owner->InitialProfile();
        return owner;
    }

    explicit TableWorld(std::uint64_t seed = 1, bool tutorialDone = true)
        : random(seed), hintRandom(seed ^ 0x4817ULL) {
        // The table attaches to the one match controller of the run.
        EXPECT_EQ(GameController::_instance, &game) << "one TableWorld at a time";
        SetFlag(store, StateKeys::Tutorial, tutorialDone);
        game.nilBonus = 200;
        profile.level = 7;
        profile.targetPoint = 150;
        profile.bot1ID = "Alexander Smith";
        profile.bot2ID = "Lucy Grey";
        profile.bot3ID = "Bartholomew";
        scenes.Register(std::string(SceneNames::MainScene),
                        [this](Scene& s) { BuildTableScene(s, Context()); });
        scenes.Register(std::string(SceneNames::MainMenu),
                        [](Scene& s) { s.Root().AddChild("menu"); });
        scenes.AddSceneLoaded([this](std::string_view name) { game.OnSceneLoaded(name); });
    }
    // The table points at the match controller, which is destroyed before the scene manager.
    ~TableWorld() {
        scenes.LoadScene(SceneNames::MainMenu);
        Advance(0);
    }
    TableWorld(const TableWorld&) = delete;
    TableWorld& operator=(const TableWorld&) = delete;

    TableContext Context() {
        TableContext c{.game = game,
                       .scenes = scenes,
                       .loop = loop,
                       .store = store,
                       .data = data,
                       .audio = &audio,
                       .random = random,
                       .result = result,
                       .tutorialPath = tutorialPath,
                       .backKeys = &backKeys,
                       .replies = &replies,
                       .hintRandom = &hintRandom,
                       .onHintShown = [this](Micros t) { hintTimes.push_back(t); }};
        if (data) c.shop.emplace(ShopContext{*data, store, analytics, remote, {}, {}});
        return c;
    }

    // The result's profile owner, with the small test catalogue, given to the table and the
    // match controller too.
    void UseProfile() {
        data = owner.get();
        game.dataManager = data;
    }

    // Opens the table on `mode`; the deal starts at once.
    void Open(GameMode mode) {
        profile.mode = mode;
        scenes.LoadScene(SceneNames::MainScene);
        Advance(0);
    }

    void Advance(double seconds) { AdvanceVirtual(loop, clock, SecondsToMicros(seconds)); }
    // To the end of the deal: seats set up, the bid panel open.
    void Deal() { Advance(kDealTime); }

    Node& N(std::string_view name) {
        Node* n = scenes.Find(name);
        if (!n) {
            ADD_FAILURE() << "no node named " << name;
            return fallback;
        }
        return *n;
    }
    bool Shown(std::string_view name) {
        Node* n = scenes.Find(name);
        return n && n->ActiveInHierarchy();
    }
    // A press and release on the drawn centre of a node, then the frames that follow.
    void Tap(Node& node) {
        scenes.Tap(node.WorldPosition());
        Advance(0);
    }
    void Tap(std::string_view name) { Tap(N(name)); }
    Node& CardNode(CardId id) { return N("Card" + std::to_string(id)); }
    UIHandler& Table() { return *UIHandler::_instance; }

    void BidByTap(int bid) { Tap("Bid" + std::to_string(bid)); }

    // The result panel up, if one is.
    Node* ResultPanelShown() {
        for (const ResultPanel p :
             {ResultPanel::WinSolo, ResultPanel::LoseSolo, ResultPanel::WinTeam,
              ResultPanel::LoseTeam, ResultPanel::SecretWin, ResultPanel::Draw})
            if (Shown(ResultPanelName(p))) return &N(ResultPanelName(p));
        return nullptr;
    }

    // Plays on through taps alone until the end panel shows: the human's bid and card are
    // what a computer player would choose (the tutorial's bid is its only one).
    bool PlayToEnd(int maxSteps = 400000) {
        for (int step = 0; step < maxSteps; ++step) {
            if (ResultPanelShown() || Shown("tutorialDeadPanel")) return true;
            if (!TakeTurn()) Advance(0.05);
        }
        return false;
    }
    // One action a player would take now, if there is one.
    bool TakeTurn() {
        if (Shown("BidPanel")) {
            BidByTap(game.TutorialMatch() ? 1 : game.ComputerBid(0));
            return true;
        }
        for (const char* next : {"ContinuePlayButton", "TeamContinuePlayButton"})
            if (Shown(next)) {
                Tap(next);
                return true;
            }
        const PlayerController& human = game.Player(0);
        if (game.currentPlayer != 0 || game.state != GameState::Play || human.playerDeck.empty())
            return false;
        const std::size_t before = human.playerDeck.size();
        Tap(CardNode(game.ComputerCard(0)));
        if (human.playerDeck.size() == before) Advance(0.05);  // the seat's gap between tries
        return true;
    }

    VirtualClock clock;
    FrameLoop loop{clock};
    SceneManager scenes{loop};
    ReplyQueue replies{loop};
    Random random;
    Random hintRandom;  // the HINT button's coach
    MemoryKeyValueStore store;
    ComputerSeats computers{random};
    GameController game{loop, random, store, computers.Players()};
    LevelProfile& profile = game.kind.levelProfile;
    RecordingAudio player;
    AudioManager audio{player, store, loop, game._scene};
    BackKeyStack backKeys{loop, scenes};
    RemoteValues remote;
    ProfileWorld profileWorld;
    std::unique_ptr<DataManager> owner = MakeOwner(profileWorld);
    DataManager* data = nullptr;  // the table's and the match's, once UseProfile
    DailyCourse course{store, profileWorld.clock};
    FakeServices fakes{loop};
    AnalyticsManager analytics{fakes.analytics};
    NotifManager notifications{fakes.notifications};
    AdsManager ads{fakes.video, "app", "unit"};
    RecordingScores scores;
    MatchResult result{
        game, *owner, course, store, profileWorld.clock, {analytics, notifications, ads, scores}};
    std::string tutorialPath;
    std::vector<Micros> hintTimes;  // press to shown, of every hint shown
    Node fallback{"missing"};
};

}  // namespace spades::test

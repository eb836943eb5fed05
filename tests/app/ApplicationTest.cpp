#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/Application.h"
#include "app/AutoPlayer.h"
#include "profile/StateKeys.h"
#include "sim/MatchRunner.h"

namespace spades {
namespace {

// A whole application on a virtual clock in a fresh data folder.
struct AppWorld {
    explicit AppWorld(AppOptions o = {}) : app(clock, audio, Prepare(std::move(o))) {}
    ~AppWorld() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    AppOptions Prepare(AppOptions o) {
        dir = std::filesystem::temp_directory_path() /
              ("spades-app-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        o.dataDir = dir;
        if (!o.seed) o.seed = 11;
        return o;
    }

    template <class Pred>
    RunResult RunUntil(Pred&& done, double limitSeconds = 20000) {
        return RunVirtual(app.loop, clock, done, app.loop.Time() + SecondsToMicros(limitSeconds));
    }
    // Frames of `step` each, as a display of 1/step frames a second shows them, until the
    // application is finished.
    RunResult RunInSteps(Micros step, int maxFrames = 1000000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            clock.Advance(step);
            app.Frame();
            if (app.Finished()) return RunResult::Done;
        }
        return RunResult::TimedOut;
    }
    // Every line the recorder hands on from now.
    std::vector<std::string>& Recorded() {
        app.recorder.onEnded = [this](const MatchRecord& r) {
            lines.push_back(ToLogJson(r).dump());
        };
        return lines;
    }
    Node& Find(std::string_view name) {
        Node* n = app.scenes.Find(name);
        EXPECT_NE(n, nullptr) << name;
        return *n;
    }
    void Tap(std::string_view name) {
        app.scenes.Tap(Find(name).WorldPosition());
        app.Frame();
    }

    std::filesystem::path dir;
    std::vector<std::string> lines;
    VirtualClock clock;
    RecordingAudio audio;
    Application app;
};

TEST(Application, StartsOnTheMenuWithItsMusic) {
    AppWorld w;
    w.app.Start();
    w.app.Frame();
    EXPECT_EQ(w.app.scenes.ActiveName(), "Start");
    EXPECT_TRUE(w.Find("Loading").ActiveInHierarchy());
    ASSERT_EQ(w.RunUntil([&] { return w.app.scenes.ActiveName() == "MainMenu"; }, 5),
              RunResult::Done);
    EXPECT_EQ(w.app.game._scene, "MainMenu");
    EXPECT_TRUE(w.audio.IsPlaying(MusicTrack::Menu));
    EXPECT_FALSE(w.audio.IsPlaying(MusicTrack::Match));
    EXPECT_NE(w.app.scenes.Find("TutorialNote"), nullptr);  // a first run
    // The back key on the menu closes the game.
    w.app.scenes.PressBack();
    w.app.Frame();
    EXPECT_TRUE(w.app.Finished());
}

TEST(Application, TheMenuOpensTheTutorialFirstAndThenThePickedMatch) {
    AppWorld w;
    w.app.Start();
    w.RunUntil([&] { return w.app.scenes.ActiveName() == "MainMenu"; }, 5);
    w.Tap("ModeButton");
    EXPECT_EQ(w.audio.effects, std::vector<SoundEffect>{SoundEffect::Click});  // every button
    EXPECT_TRUE(w.Find("ModePopup").ActiveInHierarchy());
    w.Tap("Mode_WhizTeam");
    EXPECT_EQ(w.audio.effects.size(), 2u);                  // one click a press, never two
    EXPECT_FALSE(w.Find("ModePopup").ActiveInHierarchy());  // a pick closes the popup
    EXPECT_EQ(w.Find("ModeButton").Find("label")->Text(), "Whiz Team");
    w.Tap("PlayersButton");
    w.Tap("Bot2Button");
    EXPECT_EQ(w.Find("Bot2Button").Find("label")->Text(), "Bot 2: Lv4");
    EXPECT_EQ(w.Find("PlayersButton").Find("label")->Text(), "Lv3, Lv4, Lv3");
    w.Tap("PlayersPopupDone");
    EXPECT_FALSE(w.Find("PlayersPopup").ActiveInHierarchy());
    w.Tap("PlayButton");
    w.RunUntil([&] { return w.app.game._scene == "MainScene"; }, 5);
    EXPECT_TRUE(w.app.game.TutorialMatch());
    EXPECT_TRUE(w.audio.IsPlaying(MusicTrack::Match));
    EXPECT_FALSE(w.audio.IsPlaying(MusicTrack::Menu));

    // Once the tutorial is done the same pick plays for real.
    SetFlag(w.app.store, StateKeys::Tutorial, true);
    w.app.scenes.LoadScene("MainMenu");
    w.RunUntil([&] { return w.app.game._scene == "MainMenu"; }, 5);
    w.Tap("ModeButton");
    w.Tap("Mode_WhizTeam");
    w.Tap("PlayButton");
    w.RunUntil([&] { return w.app.game._scene == "MainScene"; }, 5);
    EXPECT_FALSE(w.app.game.TutorialMatch());
    EXPECT_EQ(w.app.game.gameMode, GameMode::WhizTeam);
    EXPECT_EQ(w.app.game.Player(3).aiLevel, AILevel::Lv3);
    const LevelProfile& p = w.app.freeMatch;
    EXPECT_NE(p.bot1Avatar, p.bot2Avatar);
    EXPECT_NE(p.bot2Avatar, p.bot3Avatar);
    EXPECT_FALSE(p.bot1ID.empty());
}

TEST(Application, TheBackKeyOnTheMenuClosesTheOpenPopupBeforeTheGame) {
    AppWorld w;
    w.app.Start();
    w.RunUntil([&] { return w.app.scenes.ActiveName() == "MainMenu"; }, 5);
    w.Tap("ModeButton");
    w.Tap("ModePopupClose");
    EXPECT_FALSE(w.Find("ModePopup").ActiveInHierarchy());
    w.Tap("PlayersButton");
    ASSERT_TRUE(w.Find("PlayersPopup").ActiveInHierarchy());
    w.app.scenes.PressBack();
    w.app.Frame();
    EXPECT_FALSE(w.Find("PlayersPopup").ActiveInHierarchy());
    EXPECT_FALSE(w.app.Finished());
    w.app.scenes.PressBack();
    w.app.Frame();
    EXPECT_TRUE(w.app.Finished());
}

TEST(Application, ServiceAnswersArriveInALaterFrame) {
    AppWorld w;
    w.app.Start();
    std::vector<std::string> got;
    w.app.services.cloud.Set("CurrentEvent", "Winter", [&](const ServiceResult& r) {
        got.push_back(r.Ok() ? "set" : "set failed");
        // Asked from inside an answer: answered in a later frame still.
        w.app.services.cloud.Get("CurrentEvent", [&](const CloudSnapshot& s) {
            got.push_back(s.value.is_string() ? s.value.get<std::string>() : "?");
        });
    });
    const auto heard = w.app.services.video.Subscribe([&](VideoEvent e) {
        got.push_back(e == VideoEvent::FailedToLoad ? "no video" : "video?");
    });
    w.app.services.video.Load("rewarded");
    EXPECT_TRUE(got.empty());
    w.app.Frame();
    EXPECT_EQ(got, (std::vector<std::string>{"set", "no video"}));
    w.app.Frame();
    EXPECT_EQ(got.back(), "Winter");
}

TEST(Application, TheBackKeyOnTheTableGoesToTheTableNeverToTheMenu) {
    AppOptions o;
    o.match = MatchRequest{GameMode::ClassicSolo, {}};
    AppWorld w(o);
    w.app.Start();
    w.RunUntil([&] { return w.app.game._scene == "MainScene"; }, 5);
    w.app.scenes.PressBack();  // during the deal: nothing
    w.app.Frame();
    EXPECT_FALSE(w.app.Finished());
    EXPECT_FALSE(w.Find("soloPausePanel").ActiveInHierarchy());
    w.RunUntil([&] { return w.Find("BidPanel").ActiveInHierarchy(); }, 20);
    w.Tap("Bid3");
    w.app.Frame();
    ASSERT_EQ(w.app.game.state, GameState::Play);
    w.app.scenes.PressBack();
    w.app.Frame();
    EXPECT_TRUE(w.Find("soloPausePanel").ActiveInHierarchy());
    EXPECT_EQ(w.app.loop.timeScale, 0.0f);
    EXPECT_FALSE(w.app.Finished());
    // The open panel takes the key and keeps the game paused; resuming hands it back.
    EXPECT_EQ(w.app.backKeys.Depth(), 1u);
    w.app.scenes.PressBack();
    w.app.Frame();
    EXPECT_TRUE(w.Find("soloPausePanel").ActiveInHierarchy());
    w.Tap("ResumeButton");
    EXPECT_FALSE(w.Find("soloPausePanel").ActiveInHierarchy());
    EXPECT_EQ(w.app.backKeys.Depth(), 0u);
    w.app.scenes.PressBack();
    w.app.Frame();
    EXPECT_TRUE(w.Find("soloPausePanel").ActiveInHierarchy());
}

TEST(Application, TheTutorialPlaysItselfToTheEndAndIsMarkedDone) {
    AppOptions o;
    o.tutorial = true;
    o.autoplay = true;
    AppWorld w(o);
    w.app.Start();
    ASSERT_EQ(w.RunUntil([&] { return w.app.Finished(); }), RunResult::Done);
    EXPECT_TRUE(IsSet(w.app.store, StateKeys::Tutorial));
    EXPECT_TRUE(w.app.game.kind.isCompleteTutorial);
}

AppOptions AutoplayMatch(GameMode mode, std::uint64_t seed, bool fast = true) {
    AppOptions o;
    o.autoplay = true;
    o.autoplayFast = fast;
    o.seed = seed;
    o.match = MatchRequest{mode, {AILevel::Lv3, AILevel::Lv3, AILevel::Lv3}};
    return o;
}

// One seed, one match, at any frame step: on a virtual run's exact wake-ups and on the fixed
// frames of a 60 Hz display at speeds 1, 10, 20 and 200 (3.3 s of game time a frame) and of a
// 30 Hz one at 200, with and without the reading pauses, the record is the same, byte for
// byte. The autoplay driver once aimed at a card before the frame moved the fan, and at a
// card another one lay over while the fan slid: on coarse frames its press found a neighbour
// (ClassicSolo seed 1 and ClassicTeam seed 3 show each).
TEST(Application, AMatchIsTheSameAtAnyFrameStep) {
    struct Case {
        Micros step;  // 0: a virtual run's exact wake-ups
        bool fast;
    };
    const Micros hz60 = 16667;
    for (const auto& [mode, seed] :
         {std::pair{GameMode::ClassicSolo, 1}, {GameMode::ClassicTeam, 3}}) {
        std::string first;
        for (const Case c :
             {Case{0, true}, Case{hz60, true}, Case{10 * hz60, true}, Case{20 * hz60, false},
              Case{200 * hz60, true}, Case{400 * hz60, true}, Case{400 * hz60, false}}) {
            SCOPED_TRACE(std::string(ModeName(mode)) + " step " + std::to_string(c.step) +
                         (c.fast ? " fast" : " reading"));
            AppWorld w(AutoplayMatch(mode, static_cast<std::uint64_t>(seed), c.fast));
            const auto& lines = w.Recorded();
            w.app.Start();
            ASSERT_EQ(c.step ? w.RunInSteps(c.step) : w.RunUntil([&] { return w.app.Finished(); }),
                      RunResult::Done);
            ASSERT_EQ(lines.size(), 1u);
            if (first.empty()) first = lines[0];
            // Where they part, not two whole lines.
            const auto at = std::mismatch(first.begin(), first.end(), lines[0].begin()).first;
            EXPECT_TRUE(lines[0] == first)
                << "from character " << at - first.begin() << ": "
                << lines[0].substr(static_cast<std::size_t>(at - first.begin()), 120);
        }
    }
}

// The window's first table draws from the seed spades-sim gives match 0 of a run with the
// same --seed: it is dealt the simulator's first hands, from the simulator's first leader,
// and its record says so, with the person at seat 0.
TEST(Application, TheFirstTableIsDealtWhatTheSimulatorDealsItsFirstMatch) {
    for (const GameMode mode : {GameMode::ClassicSolo, GameMode::NoFaceTeam}) {
        SCOPED_TRACE(std::string(ModeName(mode)));
        AppWorld w(AutoplayMatch(mode, 5));
        w.Recorded();
        w.app.Start();
        ASSERT_EQ(w.RunUntil([&] { return w.app.Finished(); }), RunResult::Done);
        const MatchRecord& r = w.app.recorder.record;
        SimOptions o;
        o.mode = mode;
        o.seed = 5;
        const MatchRecord sim = RunMatch(o, 0, true);
        EXPECT_EQ(r.match, 0);
        EXPECT_EQ(r.seed, sim.seed);
        EXPECT_EQ(r.levels, (std::array<std::string, 4>{"Human", "Lv3", "Lv3", "Lv3"}));
        ASSERT_FALSE(r.rounds.empty());
        EXPECT_EQ(r.rounds[0].leader, sim.rounds[0].leader);
        EXPECT_EQ(r.rounds[0].hands, sim.rounds[0].hands);
        ASSERT_EQ(w.lines.size(), 1u);
        EXPECT_EQ(w.lines[0], ToLogJson(r).dump());
    }
}

// Only a match played to its end is written: neither the scripted tutorial nor a match left
// from the pause panel.
TEST(Application, OnlyMatchesPlayedToTheirEndAreWritten) {
    AppOptions tutorial;
    tutorial.tutorial = true;
    tutorial.autoplay = true;
    AppWorld t(tutorial);
    t.Recorded();
    t.app.Start();
    ASSERT_EQ(t.RunUntil([&] { return t.app.Finished(); }), RunResult::Done);
    EXPECT_TRUE(t.lines.empty());

    AppWorld w(AutoplayMatch(GameMode::ClassicSolo, 4));
    w.Recorded();
    w.app.Start();
    ASSERT_EQ(w.RunUntil([&] { return w.app.recorder.record.roundCount == 1; }), RunResult::Done);
    w.app.scenes.PressBack();
    w.app.Frame();
    w.Tap("QuitButton");
    ASSERT_EQ(w.RunUntil([&] { return w.app.scenes.ActiveName() == "MainMenu"; }, 20),
              RunResult::Done);
    EXPECT_TRUE(w.lines.empty());
}

// A command-line match on a first run plays to its end through pointer presses only and
// leaves the tutorial pending for the next normal start.
class EveryMode : public ::testing::TestWithParam<int> {};

TEST_P(EveryMode, AutoplayEndsTheMatchThroughPresses) {
    AppOptions o;
    o.autoplay = true;
    o.seed = 100 + static_cast<std::uint64_t>(GetParam());
    o.match =
        MatchRequest{static_cast<GameMode>(GetParam()), {AILevel::Lv3, AILevel::Lv4, AILevel::Lv5}};
    AppWorld w(o);
    w.app.Start();
    ASSERT_EQ(w.RunUntil([&] { return w.app.Finished(); }), RunResult::Done)
        << "scene " << w.app.game._scene << " state " << static_cast<int>(w.app.game.state)
        << " turn " << w.app.game.currentPlayer << " hand "
        << w.app.game.Player(0).playerDeck.size() << " dealing " << w.app.game.dealing << " t "
        << w.app.loop.TimeSeconds();
    EXPECT_TRUE(w.app.game.gameOver);
    EXPECT_EQ(w.app.game._scene, "MainMenu");
    EXPECT_FALSE(IsSet(w.app.store, StateKeys::Tutorial));
}

INSTANTIATE_TEST_SUITE_P(Modes, EveryMode, ::testing::Range(0, 12), [](const auto& info) {
    return std::string(ModeName(static_cast<GameMode>(info.param)));
});

}  // namespace
}  // namespace spades

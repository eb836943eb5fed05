#include <gtest/gtest.h>

#include <filesystem>

#include "app/Application.h"
#include "app/AutoPlayer.h"
#include "menus/MainUIHandler.h"
#include "profile/StateKeys.h"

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
    Node& Find(std::string_view name) {
        Node* n = app.scenes.Find(name);
        EXPECT_NE(n, nullptr) << name;
        return *n;
    }
    void Tap(std::string_view name) {
        app.scenes.Tap(Find(name).WorldPosition());
        app.Frame();
    }
    bool Shown(std::string_view name) { return Find(name).ActiveInHierarchy(); }
    void Back() {
        app.scenes.PressBack();
        app.Frame();
    }
    // A first start asks for the terms before anything else.
    void AcceptTerms() {
        ASSERT_TRUE(Shown("termOfSerVicePanel"));
        Tap("termOfServiceToggle");
        Tap("AcceptTermsButton");
        ASSERT_FALSE(Shown("termOfSerVicePanel"));
        audio.effects.clear();
    }

    std::filesystem::path dir;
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
    // A first run: the terms, and the invitation to the tutorial pointing at PLAY.
    EXPECT_TRUE(w.Shown("termOfSerVicePanel"));
    EXPECT_TRUE(w.Shown("tutorialPanel"));
    EXPECT_TRUE(w.Shown("TutorialPointer"));
    // The back key on the menu asks first, then closes the game.
    w.Back();
    EXPECT_TRUE(w.Shown("quitGamePanel"));
    EXPECT_FALSE(w.app.Finished());
    w.Back();
    EXPECT_TRUE(w.app.Finished());
}

TEST(Application, TheMenuOpensTheTutorialFirstAndThenThePickedMatch) {
    AppWorld w;
    w.app.Start();
    w.RunUntil([&] { return w.app.scenes.ActiveName() == "MainMenu"; }, 5);
    w.AcceptTerms();
    w.Tap("QuickPlayButton");
    EXPECT_EQ(w.audio.effects, std::vector<SoundEffect>{SoundEffect::Click});  // every button
    EXPECT_TRUE(w.Shown("play"));
    w.Tap("Mode_WhizTeam");
    EXPECT_EQ(w.audio.effects.size(), 2u);  // one click a press, never two
    EXPECT_TRUE(w.Shown("play"));           // the pick is marked in the popup, which stays
    EXPECT_NE(w.Find("Mode_WhizTeam").color, w.Find("Mode_ClassicSolo").color);
    w.Tap("Bot2Button");
    EXPECT_EQ(w.Find("Bot2Button").Find("label")->Text(), "Bot 2: Lv4");
    EXPECT_EQ(w.Find("Bot1Button").Find("label")->Text(), "Bot 1: Lv3");
    w.Tap("PlayButton");
    w.RunUntil([&] { return w.app.game._scene == "MainScene"; }, 5);
    EXPECT_TRUE(w.app.game.TutorialMatch());
    EXPECT_TRUE(w.audio.IsPlaying(MusicTrack::Match));
    EXPECT_FALSE(w.audio.IsPlaying(MusicTrack::Menu));

    // Once the tutorial is done the same pick plays for real.
    SetFlag(w.app.store, StateKeys::Tutorial, true);
    w.app.scenes.LoadScene("MainMenu");
    w.RunUntil([&] { return w.app.game._scene == "MainMenu"; }, 5);
    EXPECT_FALSE(w.Shown("termOfSerVicePanel"));  // asked once only
    EXPECT_FALSE(w.Shown("tutorialPanel"));
    w.Tap("QuickPlayButton");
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

TEST(Application, TheBackKeyOnTheMenuClosesTheOpenPopupThenAsksThenQuits) {
    AppWorld w;
    w.app.Start();
    w.RunUntil([&] { return w.app.scenes.ActiveName() == "MainMenu"; }, 5);
    w.AcceptTerms();
    w.Tap("QuickPlayButton");
    w.Tap("FreeMatchClose");
    EXPECT_FALSE(w.Shown("play"));
    w.Tap("StatsButton");
    ASSERT_TRUE(w.Shown("stats"));
    w.Back();
    EXPECT_FALSE(w.Shown("stats"));
    EXPECT_FALSE(w.Shown("quitGamePanel"));
    // Staying closes the question; the key asks again.
    w.Back();
    ASSERT_TRUE(w.Shown("quitGamePanel"));
    w.Tap("QuitNoButton");
    EXPECT_FALSE(w.Shown("quitGamePanel"));
    EXPECT_FALSE(w.app.Finished());
    w.Back();
    w.Tap("QuitYesButton");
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
    // A notification due at once is raised by the frame's check and heard a frame later.
    const auto heard = w.app.services.notifications.SubscribeDue(
        [&](const DueNotification& d) { got.push_back(d.notification.title); });
    w.app.services.notifications.Schedule({"due", "now", "bell", kWhite, 0});
    EXPECT_TRUE(got.empty());
    w.app.Frame();
    EXPECT_EQ(got, std::vector<std::string>{"set"});
    w.app.Frame();
    EXPECT_EQ(got, (std::vector<std::string>{"set", "Winter", "due"}));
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
    // Back on the menu, the hub hands over: the completion shows without the pointer at PLAY,
    // and is gone 6 seconds later.
    EXPECT_FALSE(w.app.game.kind.isCompleteTutorial);
    EXPECT_TRUE(w.Shown("tutorialPanel"));
    EXPECT_FALSE(w.Shown("TutorialPointer"));
    EXPECT_EQ(w.Find("TutorialText").Text(), "Tutorial complete! Every game is yours to play.");
    AdvanceVirtual(w.app.loop, w.clock, SecondsToMicros(5.9));
    EXPECT_TRUE(w.Shown("tutorialPanel"));
    AdvanceVirtual(w.app.loop, w.clock, SecondsToMicros(0.2));
    EXPECT_FALSE(w.Shown("tutorialPanel"));
}

// The menu tour on a first run, through pointer presses and the back key: every popup that is
// registered opens once, and the game ends through the quit panel.
TEST(Application, TheMenuTourOpensEveryRegisteredPopupAndLeavesThroughTheQuitPanel) {
    AppOptions o;
    o.autoplay = true;
    o.menuTour = true;
    AppWorld w(o);
    w.app.Start();
    ASSERT_EQ(w.RunUntil([&] { return w.app.scenes.ActiveName() == "MainMenu"; }, 5),
              RunResult::Done);
    std::vector<std::string> opened;
    MainUIHandler::_instance->Popups().AddListener([&](std::string_view name, bool open) {
        if (open) opened.emplace_back(name);
    });
    bool askedFirst = false;
    ASSERT_EQ(w.RunUntil([&] {
        askedFirst = askedFirst || w.Shown("quitGamePanel");
        return w.app.Finished();
    }),
              RunResult::Done);
    EXPECT_TRUE(w.app.scenes.QuitRequested());
    EXPECT_TRUE(askedFirst);
    EXPECT_TRUE(IsSet(w.app.store, StateKeys::AgreedTermOfService));
    EXPECT_EQ(opened,
              (std::vector<std::string>{"play", "map", "map", "CampaignPopup", "map", "stats"}));
    EXPECT_TRUE(w.app.audio.isMusicOn());
    EXPECT_TRUE(w.app.audio.isSfxOn());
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

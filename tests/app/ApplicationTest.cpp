#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/AppWorld.h"
#include "app/AutoPlayer.h"
#include "menus/MainUIHandler.h"
#include "platform/LogCapture.h"
#include "platform/Storage.h"
#include "platform/TempDir.h"
#include "profile/StateKeys.h"
#include "sim/MatchRunner.h"
#include "table_ui/HintController.h"
#include "table_ui/UIHandler.h"

namespace spades {
namespace {

using test::AppWorld;

TEST(Application, StartsOnTheMenuWithItsMusic) {
    AppWorld w;
    w.Start();
    w.app->Frame();
    EXPECT_EQ(w.app->scenes.ActiveName(), "Start");
    EXPECT_TRUE(w.Find("Loading").ActiveInHierarchy());
    ASSERT_EQ(w.RunUntil([&] { return w.app->scenes.ActiveName() == "MainMenu"; }, 5),
              RunResult::Done);
    EXPECT_EQ(w.app->game._scene, "MainMenu");
    EXPECT_TRUE(w.audio.IsPlaying(MusicTrack::Menu));
    EXPECT_FALSE(w.audio.IsPlaying(MusicTrack::Match));
    // A first run: the terms, and the invitation to the tutorial pointing at PLAY.
    EXPECT_TRUE(w.Shown("termOfSerVicePanel"));
    EXPECT_TRUE(w.Shown("tutorialPanel"));
    EXPECT_TRUE(w.Shown("TutorialPointer"));
    // The back key on the menu asks first, then closes the game.
    w.Back();
    EXPECT_TRUE(w.Shown("quitGamePanel"));
    EXPECT_FALSE(w.app->Finished());
    w.Back();
    EXPECT_TRUE(w.app->Finished());
}

TEST(Application, TheMenuOpensTheTutorialFirstAndThenThePickedMatch) {
    AppWorld w;
    w.Start();
    w.RunUntil([&] { return w.app->scenes.ActiveName() == "MainMenu"; }, 5);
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
    w.RunUntil([&] { return w.app->game._scene == "MainScene"; }, 5);
    EXPECT_TRUE(w.app->game.TutorialMatch());
    EXPECT_TRUE(w.audio.IsPlaying(MusicTrack::Match));
    EXPECT_FALSE(w.audio.IsPlaying(MusicTrack::Menu));

    // Once the tutorial is done the same pick plays for real.
    SetFlag(w.app->store, StateKeys::Tutorial, true);
    w.app->scenes.LoadScene("MainMenu");
    w.RunUntil([&] { return w.app->game._scene == "MainMenu"; }, 5);
    EXPECT_FALSE(w.Shown("termOfSerVicePanel"));  // asked once only
    EXPECT_FALSE(w.Shown("tutorialPanel"));
    w.Tap("QuickPlayButton");
    w.Tap("Mode_WhizTeam");
    w.Tap("PlayButton");
    w.RunUntil([&] { return w.app->game._scene == "MainScene"; }, 5);
    EXPECT_FALSE(w.app->game.TutorialMatch());
    EXPECT_EQ(w.app->game.gameMode, GameMode::WhizTeam);
    EXPECT_EQ(w.app->game.Player(3).aiLevel, AILevel::Lv3);
    const LevelProfile& p = w.app->freeMatch;
    EXPECT_NE(p.bot1Avatar, p.bot2Avatar);
    EXPECT_NE(p.bot2Avatar, p.bot3Avatar);
    EXPECT_FALSE(p.bot1ID.empty());
}

TEST(Application, TheBackKeyOnTheMenuClosesTheOpenPopupThenAsksThenQuits) {
    AppWorld w;
    w.Start();
    w.RunUntil([&] { return w.app->scenes.ActiveName() == "MainMenu"; }, 5);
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
    EXPECT_FALSE(w.app->Finished());
    w.Back();
    w.Tap("QuitYesButton");
    EXPECT_TRUE(w.app->Finished());
}

TEST(Application, ServiceAnswersArriveInALaterFrame) {
    AppWorld w;
    w.Start();
    std::vector<std::string> got;
    w.app->services.cloud.Set("CurrentEvent", "Winter", [&](const ServiceResult& r) {
        got.push_back(r.Ok() ? "set" : "set failed");
        // Asked from inside an answer: answered in a later frame still.
        w.app->services.cloud.Get("CurrentEvent", [&](const CloudSnapshot& s) {
            got.push_back(s.value.is_string() ? s.value.get<std::string>() : "?");
        });
    });
    // A notification due at once is raised by the frame's check and heard a frame later.
    const auto heard = w.app->services.notifications.SubscribeDue(
        [&](const DueNotification& d) { got.push_back(d.notification.title); });
    w.app->services.notifications.Schedule({"due", "now", "bell", kWhite, 0});
    EXPECT_TRUE(got.empty());
    w.app->Frame();
    EXPECT_EQ(got, std::vector<std::string>{"set"});
    w.app->Frame();
    EXPECT_EQ(got, (std::vector<std::string>{"set", "Winter", "due"}));
}

// The shipped settings are read once at start-up: the match's nil bonus and the secret
// levels' two lock durations; a refused value leaves its default with one line.
TEST(Application, TakesItsNumbersFromTheShippedSettings) {
    test::TempDir assets;
    for (const auto& entry : std::filesystem::directory_iterator(SPADES_ASSET_DIR))
        if (entry.path().filename() != "settings.json")
            std::filesystem::create_symlink(entry.path(), assets.path / entry.path().filename());
    ASSERT_TRUE(WriteTextFileAtomic(assets.path / "settings.json",
                                    R"({"nilBonus": 150, "secretCampaignLockTime": 3.5,
                                        "secretCampaignWinLockTime": -24,
                                        "sponsoredVideo": {"loadSeconds": 1.5, "failShare": 0.1,
                                                           "videoSeconds": 15}})"));
    ::setenv("SPADES_ASSETS", assets.path.c_str(), 1);
    test::LogCapture log;
    AppWorld w;
    w.Open();
    ::unsetenv("SPADES_ASSETS");
    EXPECT_EQ(w.app->game.nilBonus, 150);
    EXPECT_EQ(w.app->data.secretCampaignLockTime, 3.5f);
    EXPECT_EQ(w.app->data.secretCampaignWinLockTime, 24.0f);  // its default
    const auto lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("secretCampaignWinLockTime") != std::string::npos;
                            }),
              1);
}

TEST(Application, AReminderDueWhileItRunsShowsAsAToastOverTheScene) {
    AppWorld w;
    w.Start();
    w.RunUntil([&] { return w.app->scenes.ActiveName() == "MainMenu"; }, 5);
    const Node& toast = w.Find("ToastPanel");
    EXPECT_FALSE(toast.ActiveInHierarchy());
    w.app->notifications.SendSecretCampaignNotification(0);
    const auto frames = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            w.clock.Advance(SecondsToMicros(1.0 / 60));
            w.app->Frame();
        }
    };
    frames(1);
    ASSERT_TRUE(toast.ActiveInHierarchy());
    EXPECT_EQ(w.Find("ToastPanel").Find("title")->Text(), "Secret campaign is ready");
    frames(2 * NotificationToast::kSlideSeconds + NotificationToast::kShowSeconds);
    EXPECT_FALSE(toast.ActiveInHierarchy());
}

TEST(Application, TheBackKeyOnTheTableGoesToTheTableNeverToTheMenu) {
    AppOptions o;
    o.match = MatchRequest{GameMode::ClassicSolo, {}};
    AppWorld w;
    w.Start(o);
    w.RunUntil([&] { return w.app->game._scene == "MainScene"; }, 5);
    w.Back();  // during the deal: nothing
    EXPECT_FALSE(w.app->Finished());
    EXPECT_FALSE(w.Find("soloPausePanel").ActiveInHierarchy());
    w.RunUntil([&] { return w.Find("BidPanel").ActiveInHierarchy(); }, 20);
    w.Tap("Bid3");
    w.app->Frame();
    ASSERT_EQ(w.app->game.state, GameState::Play);
    w.Back();
    EXPECT_TRUE(w.Find("soloPausePanel").ActiveInHierarchy());
    EXPECT_EQ(w.app->loop.timeScale, 0.0f);
    EXPECT_FALSE(w.app->Finished());
    // The open panel takes the key and keeps the game paused; resuming hands it back.
    EXPECT_EQ(w.app->backKeys.Depth(), 1u);
    w.Back();
    EXPECT_TRUE(w.Find("soloPausePanel").ActiveInHierarchy());
    w.Tap("ResumeButton");
    EXPECT_FALSE(w.Find("soloPausePanel").ActiveInHierarchy());
    EXPECT_EQ(w.app->backKeys.Depth(), 0u);
    w.Back();
    EXPECT_TRUE(w.Find("soloPausePanel").ActiveInHierarchy());
}

// The shop from the command line and from the menu's button: an item bought and put into use
// there dresses the next table, where the pause panel changes it again at once.
TEST(Application, TheShopBuysAndDressesTheTableWhichThePausePanelChangesAgain) {
    AppOptions o;
    o.openPopup = "shop";
    AppWorld w;
    w.StartReturning(o);
    ASSERT_TRUE(w.Find("AvatarTab").ActiveInHierarchy());
    const auto logged = [&](const char* name) {
        return w.Analytics().find(name) != std::string::npos;
    };
    EXPECT_TRUE(logged("\"OpenShop\""));
    w.Tap("ShopClose");
    EXPECT_FALSE(w.Find("AvatarTab").ActiveInHierarchy());

    // The second table of the shipped catalogue opens with 15 stars and costs 1500 coins.
    w.app->data.data.star = 15;
    w.app->data.AddGold(1600);
    w.Tap("ShopButton");
    w.Tap("BoardTabButton");
    Node& cell = *w.Find("BoardTab").Find("Cell1");
    w.Tap(*cell.Find("buyButton"));
    EXPECT_EQ(w.app->data.data.coin, 100);
    EXPECT_TRUE(logged("\"BuyItem\""));
    // The purchase lights the profile's badge at once (its flag is taken with it).
    EXPECT_TRUE(w.Shown("profileNofti"));
    w.Tap(*cell.Find("useButton"));
    const BoardItem& bought = w.app->data.BoardItemData[1];
    EXPECT_EQ(w.app->data.data.currentBoard.id, bought.id);

    w.Tap("ShopClose");
    w.Tap("QuickPlayButton");
    w.Tap("PlayButton");
    w.RunUntil([&] { return w.Find("BidPanel").ActiveInHierarchy(); }, 20);
    EXPECT_EQ(w.Find("board").picture, bought.Board);
    w.Tap("Bid3");
    w.Back();
    ASSERT_TRUE(w.Find("soloPausePanel").ActiveInHierarchy());
    w.Tap("boardIcon");
    // The one in use first, the starter next.
    Node& starter = *w.Find("SelectItemPanelBoard").Find("Cell1");
    w.Tap(*starter.Find("useButton"));
    EXPECT_EQ(w.Find("board").picture, w.app->data.BoardItemData[0].Board);
    EXPECT_EQ(w.Find("boardIcon").picture, w.app->data.BoardItemData[0].BoardIcon);
}

TEST(Application, TheTutorialPlaysItselfToTheEndAndIsMarkedDone) {
    AppOptions o;
    o.tutorial = true;
    o.autoplay = true;
    AppWorld w;
    w.Start(o);
    ASSERT_EQ(w.RunUntil([&] { return w.app->Finished(); }), RunResult::Done);
    EXPECT_TRUE(IsSet(w.app->store, StateKeys::Tutorial));
    // Back on the menu, the hub hands over: the completion shows without the pointer at PLAY,
    // and is gone 6 seconds later.
    EXPECT_FALSE(w.app->game.kind.isCompleteTutorial);
    EXPECT_TRUE(w.Shown("tutorialPanel"));
    EXPECT_FALSE(w.Shown("TutorialPointer"));
    EXPECT_EQ(w.Find("TutorialText").Text(), "Tutorial complete! Every game is yours to play.");
    AdvanceVirtual(w.app->loop, w.clock, SecondsToMicros(5.9));
    EXPECT_TRUE(w.Shown("tutorialPanel"));
    AdvanceVirtual(w.app->loop, w.clock, SecondsToMicros(0.2));
    EXPECT_FALSE(w.Shown("tutorialPanel"));
}

// The menu tour on a first run, through pointer presses and the back key: every popup that is
// registered opens once, the wheel pays the purchase of an item put into use at once, the
// tutorial comes before the course stage, whose win is claimed, and the game ends through the
// quit panel. Seed 12: the wheel pays coins and the stage is won.
TEST(Application, TheMenuTourWalksTheHubSpinsBuysPlaysAndClaimsACourseStageThenQuits) {
    AppOptions o;
    o.autoplay = true;
    o.autoplayFast = true;
    o.menuTour = true;
    o.seed = 12;
    AppWorld w;
    w.Open(o);
    std::vector<std::string> opened;
    // Each menu that loads has a hub of its own.
    w.app->scenes.AddSceneLoaded([&](std::string_view scene) {
        if (scene == "MainMenu")
            MainUIHandler::_instance->Popups().AddListener([&](std::string_view name, bool open) {
                if (open) opened.emplace_back(name);
            });
    });
    w.app->Start();
    bool askedFirst = false;
    bool badgeLit = false;
    ASSERT_EQ(w.RunUntil([&] {
        askedFirst =
            askedFirst || (w.app->scenes.Find("quitGamePanel") && w.Shown("quitGamePanel"));
        badgeLit = badgeLit || (w.app->scenes.Find("profileNofti") && w.Shown("profileNofti"));
        return w.app->Finished();
    }),
              RunResult::Done);
    EXPECT_TRUE(w.app->scenes.QuitRequested());
    EXPECT_TRUE(askedFirst);
    EXPECT_TRUE(IsSet(w.app->store, StateKeys::AgreedTermOfService));
    EXPECT_TRUE(IsSet(w.app->store, StateKeys::Tutorial));
    EXPECT_EQ(opened, (std::vector<std::string>{"play", "map", "daily", "gift", "weekly", "shop",
                                                "event", "map", "CampaignPopup", "map", "gift",
                                                "shop", "play", "daily", "daily", "stats"}));
    // The purchase: the starter card design, in use, and the profile's badge lit for it.
    const PlayerData& p = w.app->data.data;
    ASSERT_FALSE(p.itemList.empty());
    EXPECT_EQ(p.itemList.back().id, 107);
    EXPECT_EQ(p.currentCard.id, 107);
    EXPECT_TRUE(badgeLit);
    EXPECT_EQ(w.app->store.GetInt("DailyGiftRollCount"), 1);
    EXPECT_TRUE(w.app->dailyCourse.Claimed());
    EXPECT_EQ(p.dailyCourseCount, 1);
    const std::string events = w.Analytics();
    for (const char* name : {"\"OpenShop\"", "\"BuyItem\"", "\"RollLuckyWheel\"", "\"DailyCourse\"",
                             "\"DailyCourseWin\""})
        EXPECT_NE(events.find(name), std::string::npos) << name;
    EXPECT_TRUE(w.app->audio.isMusicOn());
    EXPECT_TRUE(w.app->audio.isSfxOn());
}

// A returning player whose wheel waits, whose course prize is taken and who cannot afford
// anything: the tour skips those steps, plays no match and still leaves through the quit panel.
TEST(Application, TheMenuTourOfAReturningPlayerSkipsWhatCannotBeDoneNow) {
    AppOptions o;
    o.autoplay = true;
    o.autoplayFast = true;
    o.menuTour = true;
    AppWorld w;
    w.Open(o);
    KeyValueStore& store = w.app->store;
    SetFlag(store, StateKeys::AgreedTermOfService, true);
    SetFlag(store, StateKeys::Tutorial, true);
    const DateTime now = w.app->wallClock.Now();
    Write(store, StateKeys::DailyGiftTimeLock, now + std::chrono::hours(7));
    SetFlag(store, StateKeys::claimed, true);
    Write(store, StateKeys::DailyCourseLockTime, NextLocalMidnight(now));
    w.app->Start();
    // A step waiting for a press that cannot come would hold the tour for good.
    ASSERT_EQ(w.RunUntil([&] { return w.app->Finished(); }, 600), RunResult::Done);
    EXPECT_TRUE(w.app->scenes.QuitRequested());
    EXPECT_EQ(w.app->TablesOpened(), 0);
    EXPECT_EQ(store.GetInt("DailyGiftRollCount"), 0);
    EXPECT_EQ(w.app->data.data.itemList.size(), 3u);  // the three starters it was given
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
            AppWorld w;
            w.Open(AutoplayMatch(mode, static_cast<std::uint64_t>(seed), c.fast));
            const auto& lines = w.Recorded();
            w.app->Start();
            ASSERT_EQ(c.step ? w.RunInSteps(c.step) : w.RunUntil([&] { return w.app->Finished(); }),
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
        AppWorld w;
        w.Open(AutoplayMatch(mode, 5));
        w.Recorded();
        w.app->Start();
        ASSERT_EQ(w.RunUntil([&] { return w.app->Finished(); }), RunResult::Done);
        const MatchRecord& r = w.app->recorder.record;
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
    AppWorld t;
    t.Open(tutorial);
    t.Recorded();
    t.app->Start();
    ASSERT_EQ(t.RunUntil([&] { return t.app->Finished(); }), RunResult::Done);
    EXPECT_TRUE(t.lines.empty());

    AppWorld w;
    w.Open(AutoplayMatch(GameMode::ClassicSolo, 4));
    w.Recorded();
    w.app->Start();
    ASSERT_EQ(w.RunUntil([&] { return w.app->recorder.record.roundCount == 1; }), RunResult::Done);
    w.Back();
    w.Tap("QuitButton");
    ASSERT_EQ(w.RunUntil([&] { return w.app->scenes.ActiveName() == "MainMenu"; }, 20),
              RunResult::Done);
    EXPECT_TRUE(w.lines.empty());
}

// What a match was, watched frame by frame: every card in play order with its seat, the bids
// of every round, the final points; and the hints the table showed seat 0 just before its bids
// and cards. On request it presses HINT once for each of seat 0's decisions.
class MatchWatch final : public Behaviour {
  public:
    MatchWatch(Application& app, bool pressHints) : app_(app), press_(pressHints) {
        app_.loop.Add(this);
    }
    ~MatchWatch() override { app_.loop.Remove(this); }

    void Update() override {
        const GameController& g = app_.game;
        const auto& plays = g.roundPlays;
        if (plays.size() < seen_) seen_ = 0;
        for (; seen_ < plays.size(); ++seen_) {
            if (seen_ == 0) {
                for (int i = 0; i < 4; ++i)
                    bids.push_back(g.Player(i).bid);
                hintedBids.push_back(std::exchange(lastBid_, -1));
            }
            cards.push_back(plays[seen_]);
            if (plays[seen_].seat == 0) hintedCards.push_back(std::exchange(lastCard_, 0));
        }
        finalPoint = g.teamPoint;
        const UIHandler* table = UIHandler::_instance;
        const HintController* hint = table ? table->Hint() : nullptr;
        if (!hint) return;
        if (hint->ShownCard()) lastCard_ = hint->ShownCard();
        if (hint->ShownBid()) lastBid_ = *hint->ShownBid();
        if (!press_ || hint->Thinking() || hint->ShownBid() || hint->ShownCard()) return;
        const Node* b = app_.scenes.Find("HintButton");
        if (b && b->ActiveInHierarchy() && b->button->interactable) {
            app_.scenes.Tap(b->WorldPosition());
            ++presses;
        }
    }

    std::vector<SeatCard> cards;
    std::vector<int> bids;
    std::array<std::int32_t, 4> finalPoint{};
    std::vector<int> hintedBids;      // seat 0's hinted bid in each round, -1 for none
    std::vector<CardId> hintedCards;  // the card hinted before each of seat 0's, 0 for none
    int presses = 0;

  private:
    Application& app_;
    bool press_;
    std::size_t seen_ = 0;
    int lastBid_ = -1;
    CardId lastCard_ = 0;
};

AppOptions HintedMatch(std::uint64_t seed, GameMode mode) {
    AppOptions o;
    o.autoplay = o.autoplayFast = true;
    o.seed = seed;
    o.match = MatchRequest{mode, {AILevel::Lv3, AILevel::Lv4, AILevel::Lv2}};
    return o;
}

// The autoplayer plays its own choices; HINT pressed at each of them changes nothing.
TEST(Application, PressingHintChangesNothingInTheMatch) {
    for (const GameMode mode : {GameMode::ClassicSolo, GameMode::BlindBidTeam}) {
        SCOPED_TRACE(std::string(ModeName(mode)));
        std::vector<SeatCard> cards[2];
        std::vector<int> bids[2];
        std::array<std::int32_t, 4> points[2];
        for (const bool press : {false, true}) {
            AppWorld w;
            w.Open(HintedMatch(41, mode));
            MatchWatch watch(*w.app, press);
            w.app->Start();
            ASSERT_EQ(w.RunUntil([&] { return w.app->Finished(); }), RunResult::Done);
            cards[press] = watch.cards;
            bids[press] = watch.bids;
            points[press] = watch.finalPoint;
            // The autoplayer does not wait for the hints: most come after their card is played.
            EXPECT_EQ(watch.presses > 50, press);
            if (!press) {
                EXPECT_EQ(w.app->hintLatency.Count(), 0u);
            }
        }
        EXPECT_GT(cards[0].size(), 100u);
        EXPECT_EQ(cards[0], cards[1]);
        EXPECT_EQ(bids[0], bids[1]);
        EXPECT_EQ(points[0], points[1]);
    }
}

// With --hints seat 0 plays every hinted bid and card, a hint shows within 100 ms of its press
// (the median; a virtual run waits for the coach frame by frame), and a seed repeats it all.
TEST(Application, AutoplayWithHintsPlaysTheHintsAndASeedRepeatsThem) {
    std::vector<SeatCard> cards[2];
    std::vector<CardId> hinted[2];
    for (const int run : {0, 1}) {
        AppOptions o = HintedMatch(57, GameMode::ClassicTeam);
        o.hints = true;
        AppWorld w;
        w.Open(o);
        MatchWatch watch(*w.app, false);
        w.app->Start();
        ASSERT_EQ(w.RunUntil([&] { return w.app->Finished(); }), RunResult::Done);
        std::size_t mine = 0;
        for (std::size_t k = 0; k < watch.cards.size(); ++k)
            if (watch.cards[k].seat == 0) {
                EXPECT_EQ(watch.cards[k].card, watch.hintedCards[mine]) << "play " << k;
                ++mine;
            }
        for (std::size_t r = 0; r < watch.hintedBids.size(); ++r)
            EXPECT_EQ(watch.bids[4 * r], watch.hintedBids[r]) << "round " << r;
        EXPECT_GT(mine, 50u);
        EXPECT_EQ(w.app->hintLatency.Count(), mine + watch.hintedBids.size());
        EXPECT_LT(w.app->hintLatency.MedianMicros(), 100000);
        cards[run] = watch.cards;
        hinted[run] = watch.hintedCards;
    }
    EXPECT_EQ(cards[0], cards[1]);
    EXPECT_EQ(hinted[0], hinted[1]);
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
    AppWorld w;
    w.Start(o);
    ASSERT_EQ(w.RunUntil([&] { return w.app->Finished(); }), RunResult::Done)
        << "scene " << w.app->game._scene << " state " << static_cast<int>(w.app->game.state)
        << " turn " << w.app->game.currentPlayer << " hand "
        << w.app->game.Player(0).playerDeck.size() << " dealing " << w.app->game.dealing << " t "
        << w.app->loop.TimeSeconds();
    EXPECT_TRUE(w.app->game.gameOver);
    EXPECT_EQ(w.app->game._scene, "MainMenu");
    EXPECT_FALSE(IsSet(w.app->store, StateKeys::Tutorial));
}

INSTANTIATE_TEST_SUITE_P(Modes, EveryMode, ::testing::Range(0, 12), [](const auto& info) {
    return std::string(ModeName(static_cast<GameMode>(info.param)));
});

}  // namespace
}  // namespace spades

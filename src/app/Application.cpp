#include "app/Application.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "app/AutoPlayer.h"
#include "app/MainMenuScene.h"
#include "match/MatchSettings.h"
#include "online/ChallengeClock.h"
#include "online/CloudSeed.h"
#include "platform/Assets.h"
#include "profile/Catalogue.h"
#include "profile/SaveFile.h"
#include "profile/StateKeys.h"
#include "table_ui/TableScene.h"
#include "vocab/SceneNames.h"

namespace spades {

namespace {

// Brings objects stored inactive in a scene to life, in list order, when the scene starts.
struct InitScene {
    explicit InitScene(std::vector<Node*> initSceneList) {
        for (Node* n : initSceneList)
            n->SetActive(true);
    }
};

LocalCloudSettings CloudSettings(const AppOptions& options) {
    LocalCloudSettings settings = options.cloud;
    if (settings.dir.empty()) settings.dir = options.dataDir / "cloud";
    return settings;
}

// The start scene's loader: opens the next scene in the background as soon as it exists.
struct SubScene {
    SubScene(SceneManager& scenes, std::string_view next) { scenes.LoadSceneAsync(next); }
};
}  // namespace

Application::Application(const Clock& clock, AudioPlayer& audioPlayer, AppOptions opts)
    : options(std::move(opts)),
      settings(Settings::Load(AssetDir() + "/settings.json")),
      loop(clock),
      scenes(loop),
      replies(loop),
      backKeys(loop, scenes),
      random(options.seed),
      serviceRandom(options.seed ^ 0x5e41ce5eed5ULL),
      seatZeroRandom(options.seed ^ 0xa07091a4ULL),
      menuRandom(options.seed ^ 0x3e9b0c1dULL),
      hintRandom(options.seed ^ 0x41a7c0ac4ULL),
      store(options.dataDir / std::string(kStateFileName), writer, wallClock),
      data(options.dataDir, store, wallClock, cloud, writer,
           LoadCatalogues(std::filesystem::path(AssetDir()) / "catalog")),
      campaign(data),
      dailyCourse(store, wallClock),
      courseTables(LoadDailyCourseTables(AssetDir() + "/daily-course.json")),
      giftTables(LoadDailyGiftTables(AssetDir() + "/gift-wheel.json")),
      eventTables(LoadEventTables(AssetDir() + "/event.json",
                                  {data.AvatarItemData, data.CardItem, data.BoardItemData})),
      game(loop, random, store, computers.Players()),
      audio(audioPlayer, store, loop, game._scene),
      localServices(replies, loop, clock, serviceRandom, wallClock, writer, options.dataDir,
                    CloudSettings(options), ReadSponsoredVideoSettings(settings)),
      services(localServices.Bundle(audio)),
      analytics(services.analytics),
      notifications(services.notifications),
      ads(services.video, "spades-local", "sponsored-video"),
      toast(clock, loop, scenes, services.notifications),
      videoPanel(scenes, loop, backKeys, localServices.video),
      signInDialog(scenes, backKeys, localServices.signIn),
      weekly(data, store, leaderboards, wallClock),
      backend({services.cloud, services.files, services.signIn, services.push}, data, store, weekly,
              leaderboards, remote, SPADES_VERSION),
      result(game, data, dailyCourse, store, wallClock, {analytics, notifications, ads, backend}),
      menuSettings(LoadMenuSettings(AssetDir() + "/settings.json")) {
    if (data.IsFirstRun()) data.SetUpFirstRun();
    if (courseTables) dailyCourse.state.dailyCourseLockTime = courseTables->dailyCourseLockTime;
    SeedCloud();
    backend.Start();  // a first run makes the player here
    weeklyTicketVideo_ = weekly.TicketVideo(ads);
    game.dataManager = &data;
    game.recorder = &recorder;
    data.ReadLockTimes(settings);
    game.nilBonus = MatchSettings::Read(settings).nilBonus;
    SeatComputerPlayers(freeMatch);  // the tutorial's table, when it comes first
    game.kind.levelProfile = freeMatch;

    scenes.Register(std::string(SceneNames::Start), [this](Scene& s) {
        Node& text = s.Root().AddChild("Loading");
        text.layer = Layer::Control;
        text.SetText("SPADES");
        text.text->fontSize = 56;
        text.text->bold = true;
        text.SetActive(false);
        s.Own<InitScene>(std::vector<Node*>{&text});
        s.Own<SubScene>(scenes, directMatch_ ? SceneNames::MainScene : SceneNames::MainMenu);
    });
    scenes.Register(std::string(SceneNames::MainMenu),
                    [this](Scene& s) { BuildMainMenuScene(s, *this); });
    scenes.Register(std::string(SceneNames::MainScene), [this](Scene& s) {
        BuildTableScene(s, {.game = game,
                            .scenes = scenes,
                            .loop = loop,
                            .store = store,
                            .data = &data,
                            .audio = &audio,
                            .random = random,
                            .result = result,
                            .tutorialPath = AssetDir() + "/tutorial.json",
                            .offerTutorial = allowTutorial_ || options.tutorial,
                            .backKeys = &backKeys,
                            .shop = Shop(),
                            .replies = &replies,
                            .hintRandom = &hintRandom,
                            .onHintShown = [this](Micros t) { hintLatency.Record(t); }});
    });
    scenes.AddSceneLoaded([this](std::string_view name) { OnSceneLoaded(name); });
    scenes.AddClickListener([this] { audio.PlayClickSound(); });
    if (options.hints) SetFlag(store, StateKeys::HintsOff, false);
    if (options.autoplay)
        autoPlayer_ = std::make_unique<AutoPlayer>(*this, options.autoplayFast, options.hints);
}

void Application::SeedCloud() {
    // Before any request, so a first start on a new cloud folder reads the starting values. A
    // cloud server's operators seed it themselves (spades-cloud admin seed --cloud).
    if (!localServices.cloud) return;
    std::string problem;
    if (auto seed = LoadCloudSeed(std::filesystem::path(AssetDir()) / kCloudSeedAsset,
                                  ChallengeNow(wallClock), problem))
        localServices.cloud->SeedOnce(std::move(*seed), FormatDateTime(wallClock.UtcNow()));
    else
        spdlog::error("the cloud's starting values are not read: {}", problem);
}

Application::~Application() {
    // Closing the app on the table counts as a loss for the timed features.
    result.LeaveMatch();
    // The table's controllers point at the match controller, which goes before the scenes.
    scenes.UnloadActive();
}

void Application::Start() {
    directMatch_ = options.tutorial;
    if (options.match && options.match->mode == GameMode::flashMode) {
        directMatch_ = PlayEventMatch();
    } else if (options.match) {
        PlayMatch(*options.match, false);
        directMatch_ = true;
    }
    // The level asked for is played, not the tutorial still pending.
    if (options.campaignLevel != 0) allowTutorial_ = false;
    game.kind.forceTutorial = options.tutorial;
    scenes.LoadScene(SceneNames::Start);
}

void Application::SeatComputerPlayers(LevelProfile& p) {
    // Three different computer players, never the player's own portrait.
    std::vector<const AvatarItem*> pool;
    for (const AvatarItem& a : data.AvatarItemData)
        if (a.id != data.data.currentAvatar.id) pool.push_back(&a);
    const auto draw = [&](std::int32_t& avatar, std::string& name) {
        if (pool.empty()) return;
        const auto k = static_cast<std::size_t>(random.Int(0, static_cast<int>(pool.size())));
        avatar = pool[k]->id;
        name = pool[k]->name;
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
    };
    draw(p.bot1Avatar, p.bot1ID);
    draw(p.bot2Avatar, p.bot2ID);
    draw(p.bot3Avatar, p.bot3ID);
}

void Application::PlayMatch(const MatchRequest& request, bool allowTutorial) {
    allowTutorial_ = allowTutorial;
    LevelProfile p;
    p.level = 0;  // no campaign level
    p.mode = request.mode;
    p.targetPoint = 250;
    p.bot1 = request.bots[0];
    p.bot2 = request.bots[1];
    p.bot3 = request.bots[2];
    SeatComputerPlayers(p);
    freeMatch = p;
    game.kind.levelProfile = freeMatch;
    game.kind.campaignIndex = -1;
    game.kind.hasItemToUnlock = false;  // a campaign popup seen before sets it
    game.kind.isPlayDailyCourse = game.kind.isWeeklyChallenge = game.kind.isEvent = false;
    if (game._scene == SceneNames::MainMenu || game._scene == SceneNames::MainScene)
        scenes.LoadScene(SceneNames::MainScene);
}

bool Application::PlayEventMatch() {
    if (!eventTables) {
        spdlog::error(
            "flashMode is played with the seasonal event's record, which was refused; "
            "the menu opens instead");
        return false;
    }
    allowTutorial_ = false;
    NoelEvent(*eventTables, data, store, wallClock, remote, leaderboards).SetUpMatch(game.kind);
    return true;
}

EventContext Application::EventScreens(MenuHooks hooks) {
    return {data,
            store,
            wallClock,
            remote,
            leaderboards,
            [this] {
                backend.GetNoelLeaderBoard();
                backend.GetPlayerNoelScore();
            },
            backend.events.eventBoardRead,
            game,
            scenes,
            loop,
            menuRandom,
            analytics,
            ads,
            backKeys,
            std::move(hooks)};
}

ShopContext Application::Shop(std::function<void()> menuChanged) {
    return {data, store, analytics, remote, std::move(menuChanged), {}};
}

void Application::OnSceneLoaded(std::string_view scene) {
    if (scene == SceneNames::MainMenu) {
        // The tutorial played on a first run is not the match an autoplay run came for.
        if (game._scene == SceneNames::MainScene && (!game.TutorialMatch() || options.tutorial))
            leftMatch_ = true;
        game.kind.forceTutorial = false;  // a replayed tutorial is played once
    }
    if (scene == SceneNames::MainScene) {
        // Each table draws from a seed of its own, as the simulator's matches do: a match
        // depends on its seed and the player's inputs, not on the matches before it.
        recorder.record.match = tablesOpened_;
        recorder.record.seed = MatchSeed(options.seed, tablesOpened_++);
        random.Seed(recorder.record.seed);
    }
    game.OnSceneLoaded(scene);
    if (scene == SceneNames::MainScene && game.Recording()) recorder.record.levels[0] = "Human";
    audio.SoundInit();
    // A scene change is a natural pause: what was saved so far goes to disk now.
    writer.Flush();
}

bool Application::Finished() const {
    return scenes.QuitRequested() || (options.autoplay && !options.menuTour && leftMatch_) ||
           (autoPlayer_ && !autoPlayer_->Problem().empty());
}

std::string Application::AutoplayProblem() const {
    return autoPlayer_ ? autoPlayer_->Problem() : std::string();
}

}  // namespace spades

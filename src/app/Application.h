#pragma once
// The application context: owns every process-wide object of the game (frame loop, scenes,
// reply queue, back-key stack, generator, key-value store, profile owner, match controller,
// sound manager and the other services), wires them to each other once and registers the
// three scenes. The window client and the headless tests both build one; nothing here draws.
// Members are declared in the order they must be built: the scene manager is the first
// behaviour of the frame loop, so a frame's pointer presses reach the controls before any
// other per-frame call, and the service replies of a frame come next.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ai/ComputerSeats.h"
#include "app/FrameStats.h"
#include "campaign/Campaign.h"
#include "event/EventPanelController.h"
#include "event/EventTables.h"
#include "features/DailyCourse.h"
#include "features/DailyCourseTables.h"
#include "features/DailyGiftTables.h"
#include "features/MatchResult.h"
#include "features/WeeklyChallenge.h"
#include "match/GameController.h"
#include "match/MatchRecorder.h"
#include "menus/MenuSettings.h"
#include "online/BackendController.h"
#include "online/Leaderboards.h"
#include "online/RemoteValues.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/FileKeyValueStore.h"
#include "platform/FileWriter.h"
#include "platform/FrameLoop.h"
#include "platform/Random.h"
#include "platform/ReplyQueue.h"
#include "platform/SceneManager.h"
#include "platform/Settings.h"
#include "profile/CloudBackup.h"
#include "profile/DataManager.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/AppServices.h"
#include "services/AudioManager.h"
#include "services/LocalServices.h"
#include "services/NotifManager.h"
#include "shop/ShopContext.h"
#include "ui/BackKeyStack.h"
#include "ui/NotificationToast.h"
#include "ui/SignInDialog.h"
#include "ui/SponsoredVideoPanel.h"

namespace spades {

class AutoPlayer;

struct MatchRequest {
    GameMode mode = GameMode::ClassicSolo;
    std::array<AILevel, 3> bots{AILevel::Lv3, AILevel::Lv3, AILevel::Lv3};
};

struct AppOptions {
    std::filesystem::path dataDir;  // the profile and the key-value file live here
    std::uint64_t seed = 0;
    std::optional<MatchRequest> match;  // open this match at once (the tutorial stays pending)
    bool tutorial = false;              // open the tutorial at once, even when completed
    bool autoplay = false;              // seat 0 is played through simulated pointer presses
    bool autoplayFast = false;          // ... without pausing to read the panels
    // With autoplay: HINT is pressed before each of seat 0's moves and its answer played (the
    // HINT button is switched on for it).
    bool hints = false;
    // The first menu opens with this popup (menus/MainUIHandler.h, "map" the campaign map), or
    // with this campaign level's popup (0: none).
    std::string openPopup;
    std::int32_t openLevel = 0;
    // With autoplay: walk the menu's popups and leave through the quit panel (app/MenuTour.h).
    bool menuTour = false;
    // With autoplay: a weekly challenge match from the menu instead of a quick match.
    bool weekly = false;
    // Autoplay: the campaign level played from the map (0: none). The first menu opens the map
    // centred on it; the run ends back on the map.
    std::int32_t campaignLevel = 0;
    // The machine's cloud folder (the program passes it, and answers on the cloud's worker).
    // Left empty, the cloud is a folder "cloud" of the data folder, private to it (tests).
    LocalCloudSettings cloud;
    // With autoplay: open the seasonal event from the menu, pay and play one event match.
    bool event = false;
    // A test option: each of the snowman's visits of the day comes at once.
    bool snowManNow = false;
};

class Application {
  public:
    Application(const Clock& clock, AudioPlayer& audioPlayer, AppOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Loads the start scene, which opens the menu (or the requested match) in the background.
    void Start();
    // One frame; true when the frame asked for another at the same moment.
    bool Frame() { return loop.Frame(); }
    // The player quit, or (autoplay without the menu tour) a match has ended and its table was
    // left: the one opened from the command line, the campaign level, or the one PLAY (the quick
    // match's, or the weekly challenge's) opened on the menu.
    bool Finished() const;
    // Autoplay found what it came for cannot be done (a campaign level that may not be played
    // now); empty while all goes well.
    std::string AutoplayProblem() const;
    // Every match the application opens goes through here: the free-match profile is filled
    // with the mode, the strengths and three distinct computer players, then the table opens.
    void PlayMatch(const MatchRequest& request, bool allowTutorial = true);
    // What the shop and the selection panels work on; `menuChanged` as the menu wants it.
    ShopContext Shop(std::function<void()> menuChanged = {});
    // What the event popup and the snowman work on, with the hub's effects.
    EventContext EventScreens(MenuHooks hooks);
    // Tables opened since the start, the tutorial's included.
    int TablesOpened() const { return tablesOpened_; }

    const AppOptions options;
    // The shipped settings (assets/settings.json), read once, here.
    const Settings settings;
    FrameLoop loop;
    SceneManager scenes;
    ReplyQueue replies;
    BackKeyStack backKeys;
    Random random;
    // The services draw from a stream of their own, so asking them never shifts a match's
    // deals and draws.
    Random serviceRandom;
    Random seatZeroRandom;
    // The menu's own draws (the snowman's delay, the flights of prizes), away from the match's.
    Random menuRandom;
    // The HINT button's coach draws its seeds here.
    Random hintRandom;
    ComputerSeats computers{seatZeroRandom, random};
    // Writes the profile and the key-value file in the background; flushed at every scene
    // change, and drained when the application goes (it is destroyed after them).
    FileWriter writer;
    SystemWallClock wallClock;
    FileKeyValueStore store;
    NoCloudBackup cloud;
    DataManager data;
    // Made right after the profile owner: it syncs a loaded save with the campaign content and
    // gives a first run's profile the campaign list.
    Campaign campaign;
    DailyCourse dailyCourse;
    // The daily course's and the gift wheel's content; a table that was refused leaves its
    // feature closed.
    std::optional<DailyCourseTables> courseTables;
    std::optional<DailyGiftTables> giftTables;
    // The seasonal event's content, read against the item catalogues; refused, the event
    // stays closed.
    std::optional<EventTables> eventTables;
    // Writes down every match but the tutorial; its listener hears each one that ended.
    MatchRecorder recorder;
    GameController game;
    AudioManager audio;
    LocalServices localServices;
    AppServices services;
    AnalyticsManager analytics;
    NotifManager notifications;
    AdsManager ads;
    // A reminder that falls due while the game runs shows as a toast over any scene.
    NotificationToast toast;
    // The sponsored video's full-screen panel, over whichever scene is up.
    SponsoredVideoPanel videoPanel;
    // The account sign-in's dialog, over any scene.
    SignInDialog signInDialog;
    // The cloud client and what it reads: made after the profile owner and the campaign, which
    // its first-run log-in relies on.
    Leaderboards leaderboards;
    RemoteValues remote;
    WeeklyChallenge weekly;
    BackendController backend;
    // The end of every match the table plays, and the loss of one left when the app closes.
    MatchResult result;
    LevelProfile freeMatch;
    const MenuSettings menuSettings;
    // Each hint's time from its press to its answer on the table.
    FrameStats hintLatency;
    // How the autoplay driver presses a point of the design screen: straight into the scene
    // manager, or (in the window) as a mouse click through the window's own input path.
    std::function<void(Vec2)> pressAt = [this](Vec2 at) { scenes.Tap(at); };

  private:
    // A cloud folder that was never seeded gets the operators' starting values.
    void SeedCloud();
    // Three different computer players drawn from the avatar catalogue, with their names.
    void SeatComputerPlayers(LevelProfile& profile);
    // --match flashMode: an event match of the shipped record, without the entry fee; false
    // when the event's content was refused.
    bool PlayEventMatch();
    void OnSceneLoaded(std::string_view scene);

    std::unique_ptr<AutoPlayer> autoPlayer_;
    Subscription weeklyTicketVideo_;  // a watched ticket video pays the weekly challenge's ticket
    bool allowTutorial_ = true;
    bool directMatch_ = false;  // the start scene opens the table, not the menu
    bool leftMatch_ = false;    // a match (not the pending tutorial) ended and its table was left
    int tablesOpened_ = 0;
};

}  // namespace spades

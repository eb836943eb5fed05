// spades: the game window. Plays on a portrait 540x960 window (resizable); the mouse is the
// touch screen and Escape the device's back key. Test hooks that players like too:
// --autoplay (seat 0 plays itself through pointer presses; --menu-tour walks the menu
// instead, --campaign plays a level from the map, --weekly a weekly challenge match from the
// menu, --event a seasonal event match from the menu), --snowman-now, --speed, --frame-step,
// --screenshot/--at (game seconds, or "result": a second after the result panel opens),
// --record, --window, --open (a popup of the menu, or a campaign level's, at start) and
// --frames-report. --cloud URL[,URL...] plays on a cloud server (spades-cloud serve) instead
// of the local cloud.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <sys/resource.h>

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "CommandLine.h"
#include "app/Application.h"
#include "app/FramePacer.h"
#include "app/FrameStats.h"
#include "app/sdl/SdlAudio.h"
#include "app/sdl/SdlClient.h"
#include "campaign/CampaignMenu.h"
#include "platform/DataDirLock.h"
#include "platform/Storage.h"
#include "platform/cloud/LocalCloud.h"
#include "platform/net/CloudClient.h"
#include "vocab/SceneNames.h"

namespace {

using namespace spades;
using Steady = std::chrono::steady_clock;

// Returns the exit status for bad usage, so main can print the line and stop in one return
// statement.
int Usage(const std::string& line) {
    return cli::Usage("spades", line);
}

bool IsPngName(const std::string& file) {
    // Works on a copy in lower case, so Shot.PNG passes too. The cast to unsigned char matters
    // because tolower is undefined for negative values, which a plain char can hold.
    std::string ext = std::filesystem::path(file).extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

// User and system time of the whole process so far.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Joins whole seconds and microseconds: 2 s and 500000 us make 2.5. All threads of the process
    // are included, so the sum can grow faster than the wall clock.
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A level number: a whole number above 0.
std::optional<std::int32_t> ParseLevelNumber(std::string_view text) {
    std::int32_t n = 0;
    const char* end = text.data() + text.size();
    const auto [at, err] = std::from_chars(text.data(), end, n);
    // from_chars stops at the first character it cannot use, so "12a" is caught by at != end, and
    // a number too large for 32 bits by err. Spaces or a plus sign in front are refused as well.
    if (text.empty() || err != std::errc() || at != end || n <= 0) return std::nullopt;
    return n;
}
// The menu's popups --open names.
constexpr std::array<std::string_view, 8> kOpenablePopups = {"map",  "play",  "stats",  "shop",
                                                             "gift", "daily", "weekly", "event"};

// "level:N" with N a level number.
std::optional<std::int32_t> ParseOpenLevel(const std::string& text) {
    constexpr std::string_view prefix = "level:";
    // The size test refuses a bare "level:" before anything is cut off. "level:12" leaves "12" to
    // parse, and "level:0" fails there.
    if (text.size() <= prefix.size() || text.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    return ParseLevelNumber(std::string_view(text).substr(prefix.size()));
}

// --at: game seconds (0 or more), or "result": one second after the result panel opens.
struct ShotMoment {
    // A moment of game time, or with afterResult set, the delay counted from the frame that finds
    // the result panel open.
    double seconds = 0;
    bool afterResult = false;
};
std::optional<ShotMoment> ParseAt(const std::string& text) {
    if (text == "result") return ShotMoment{1, true};
    double seconds = -1;
    const char* end = text.data() + text.size();
    const auto [at, err] = std::from_chars(text.data(), end, seconds);
    // Written as !(seconds >= 0) so that "nan", which from_chars accepts, is refused too: every
    // comparison with it is false.
    if (text.empty() || err != std::errc() || at != end || !(seconds >= 0)) return std::nullopt;
    return ShotMoment{seconds, false};
}

// "1080x2340": a window of that many pixels, each side 100 to 8192.
bool ParseWindow(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    const char* mid = text.data() + x;
    const char* end = text.data() + text.size();
    const auto a = std::from_chars(text.data(), mid, w);
    const auto b = std::from_chars(mid + 1, end, h);
    // Both halves must be used up to their last character: "1080x" has no second number, and
    // "1080x2340x2" stops at the second x. The caller's width and height are written only after
    // all checks pass.
    if (a.ec != std::errc() || a.ptr != mid || b.ec != std::errc() || b.ptr != end) return false;
    if (w < 100 || h < 100 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

double Millis(Steady::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

// Turns the command line into AppOptions, refusing contradictions before any folder is touched,
// then prepares and locks the data folder, picks a clock, builds the application and its client,
// and runs the frame loop until the game ends, the client stops or the screenshot is taken. Bad
// usage exits with 2; a failed start, screenshot or automatic run exits with 1.
int main(int argc, char** argv) {
    // Taken before anything else, so the start-up times reported at the end include argument
    // parsing and the building of the application.
    const auto processStart = Steady::now();
    CLI::App cli{"Spades: one player against three computer players."};
    std::string dataDir, cloudDir, cloudFaults, cloudUrls, cloudAccount, mode,
        bots = "Lv3,Lv3,Lv3", screenshot, open, window = "540x960", record, at, campaign;
    // The -1 of maxFps and frameStep means the option was not given. It lies outside the accepted
    // ranges, so the checks below let it through by name.
    double speed = 1, maxFps = -1, frameStep = -1;
    std::uint64_t seed = 0;
    bool autoplay = false, autoplayFast = false, tutorial = false, framesReport = false,
         menuTour = false, hints = false, weekly = false, event = false, snowManNow = false;
    cli.add_option("--data-dir", dataDir, "Folder of the profile and settings");
    cli.add_option("--cloud-dir", cloudDir,
                   "Folder of the local cloud that every profile of the machine shares "
                   "(default: $XDG_DATA_HOME/spades-cloud, else ~/.local/share/spades-cloud)");
    cli.add_option("--cloud-faults", cloudFaults,
                   "Make the cloud an unruly network, e.g. latency=50-400,loss=0.1,reorder=0.2,"
                   "seed=7 (milliseconds; shares of the requests)");
    cli.add_option("--cloud", cloudUrls,
                   "Play on a cloud server instead of the local cloud: URL[,URL...], each "
                   "http://host:port, the next tried when one does not answer");
    cli.add_option("--cloud-account", cloudAccount,
                   "With --cloud: the player's account for the sign-in button, a JSON file "
                   "{\"email\": ..., \"password\": ...}");
    cli.add_option("--match", mode,
                   "Start a match of this mode at once, by name (case and spaces ignored, e.g. "
                   "\"Classic Solo\") or number: " +
                       ModeNameList() +
                       "; flashMode is the seasonal event's match, against its own players");
    cli.add_option("--bots", bots, "Strengths of computer players 1-3, e.g. Lv3,Lv3,Lv3");
    cli.add_flag("--tutorial", tutorial, "Start the tutorial at once");
    cli.add_flag("--autoplay", autoplay,
                 "Seat 0 plays itself through pointer presses, pausing on each panel as a "
                 "reader would; without --match or --tutorial it accepts the terms and plays a "
                 "quick match from the menu; doubles a won match's prize through the sponsored "
                 "video when one is ready, then claims it; exits once that match ended and its "
                 "table was left");
    cli.add_flag("--autoplay-fast", autoplayFast, "--autoplay without the reading pauses");
    cli.add_flag("--menu-tour", menuTour,
                 "With --autoplay: accept the terms, open every popup of the menu and close it "
                 "with the back key, spin the gift wheel, buy an item and use it, play the "
                 "tutorial when due and a daily-course stage (claiming the prize when won), try "
                 "the statistics popup, then quit through the quit panel (exit 0)");
    cli.add_flag("--weekly", weekly,
                 "With --autoplay: play one weekly challenge match from the menu (WEEKLY, a prize "
                 "that waits, PLAY, the match and its result; the tutorial first on a first run), "
                 "then exit 0 (exit 1, said in a line, without a ticket or in the weekly break)");
    cli.add_flag(
        "--event", event,
        "With --autoplay: open the seasonal event from the menu, pay its entry fee, play "
        "one event match, take its chips and exit once its table was left (exit 1, said in a "
        "line, when the coins fall short of the fee)");
    cli.add_flag("--snowman-now", snowManNow,
                 "Test option: each of the seasonal snowman's visits of the day comes at once, "
                 "not 60 to 120 s after the last");
    cli.add_flag("--hints", hints,
                 "With --autoplay: press HINT before each of seat 0's moves and play what it "
                 "shows (switches the HINT button on)");
    cli.add_option("--speed", speed, "Game time multiplier");
    cli.add_option("--max-fps", maxFps,
                   "Frames a second at most (default: the display's refresh, or 60 where there "
                   "is none; 0: as many as the machine can, for tests)");
    cli.add_option("--frame-step", frameStep,
                   "Play on game time stepped by SECONDS (times --speed) a frame, frames back to "
                   "back, instead of on the clock: a display of 1/SECONDS frames a second without "
                   "the waiting, the same every run (a screenshot steps 1/60 s)");
    cli.add_option("--seed", seed,
                   "Seed of the run (0: from the time); each table draws from a seed of its own "
                   "made from it, the one spades-sim --seed gives its match of the same number");
    cli.add_option("--campaign", campaign,
                   "With --autoplay: open the campaign map, tap this level's node and its "
                   "popup's PLAY, play the match, claim the prize and exit back on the map");
    cli.add_option("--screenshot", screenshot,
                   "Write a PNG (FILE.png) of the frame at the --at moment and exit");
    cli.add_option("--at", at,
                   "Moment of the screenshot: game seconds, or result (one second after the "
                   "result panel opens; not with --autoplay-fast)");
    cli.add_option("--window", window, "Window size in pixels, e.g. 1080x2340");
    cli.add_option("--record", record,
                   "Append each match that ends to FILE as one JSON line, in the format of "
                   "spades-sim --log (a match left before its end is not written)");
    cli.add_flag("--frames-report", framesReport,
                 "On exit print the frame-time median and 99th percentile, the start-up times, "
                 "the hints' time from press to shown, the CPU time per second of play and the "
                 "peak memory");
    cli.add_option("--open", open,
                   "Start on the menu with this popup open: map (the campaign map), play (the "
                   "quick match), stats, shop, gift, daily, weekly, event (the seasonal event), "
                   "or level:N (the popup of campaign level N)");
    // A value here means stop: help was printed, or the arguments were refused.
    if (const auto code = cli::Parse(cli, argc, argv, "spades")) return *code;

    AppOptions options;
    // The fast variant implies autoplay, so later checks need to look at one flag only.
    options.autoplay = autoplay || autoplayFast;
    options.autoplayFast = autoplayFast;
    options.tutorial = tutorial;
    options.menuTour = menuTour;
    options.event = event;
    options.snowManNow = snowManNow;
    options.weekly = weekly;
    options.hints = hints;
    options.seed =
        seed ? seed : static_cast<std::uint64_t>(Steady::now().time_since_epoch().count());
    // Negating the accepted range, rather than testing for bad values, also refuses NaN. The two
    // checks below are written the same way.
    if (!(speed > 0 && speed <= 1000)) return Usage("--speed must be above 0 and at most 1000");
    if (maxFps != -1 && !(maxFps == 0 || (maxFps >= 1 && maxFps <= 1000)))
        return Usage("--max-fps must be 0 or from 1 to 1000");
    if (frameStep != -1 && !(frameStep >= 0.001 && frameStep <= 1))
        return Usage("--frame-step must be from 0.001 to 1 second");
    // Empty both when --at is missing and when its text is bad; the next check tells the two apart
    // by looking at the text itself.
    const auto shotAt = ParseAt(at);
    if (!at.empty() && !shotAt)
        return Usage("--at '" + at + "' must be game seconds (0 or more) or result");
    if (!screenshot.empty() && !shotAt)
        return Usage("--screenshot needs --at SECONDS (0 or more) or --at result");
    // Together with the check above, this makes the two options come as a pair: from here on
    // shotAt is set exactly when screenshot is.
    if (screenshot.empty() && shotAt) return Usage("--at needs --screenshot FILE");
    // The fast autoplayer leaves the result panel on the frame it opens.
    if (shotAt && shotAt->afterResult && autoplayFast)
        return Usage("--at result needs --autoplay, not --autoplay-fast");
    if (!screenshot.empty() && !IsPngName(screenshot))
        return Usage("--screenshot '" + screenshot + "' must be a .png file");
    // The bots' strengths are read only for a match started from the command line, so --bots
    // without --match is not checked.
    if (!mode.empty()) {
        const auto m = ParseGameMode(mode);
        if (!m) return Usage("unknown mode '" + mode + "'; modes: " + ModeNameList());
        // The event's match, with the event's record: its round limit and its players.
        if (*m == GameMode::flashMode && cli.count("--bots"))
            return Usage("flashMode plays the seasonal event's own computer players: no --bots");
        const auto b = cli::ParseBots(bots);
        if (const auto* wrong = std::get_if<std::string>(&b)) return Usage(*wrong);
        options.match = MatchRequest{*m, std::get<std::array<AILevel, 3>>(b)};
    }
    // A run starts one way at most; the autoplayer's ways and its hints need --autoplay.
    struct Choice {
        // One row for an option that picks how the run starts or depends on the autoplayer. A
        // given row with needsAutoplay is refused without it, and at most one given row may have
        // startsTheRun.
        const char* option;
        bool given, needsAutoplay, startsTheRun;
    };
    // --hints needs the autoplayer but does not start the run, so it combines with any of the
    // others.
    const Choice choices[] = {{"--match", !mode.empty(), false, true},
                              {"--tutorial", tutorial, false, true},
                              {"--menu-tour", menuTour, true, true},
                              {"--event", event, true, true},
                              {"--weekly", weekly, true, true},
                              {"--open", !open.empty(), false, true},
                              {"--campaign", !campaign.empty(), true, true},
                              {"--hints", hints, true, false}};
    const Choice* start = nullptr;
    for (const Choice& c : choices) {
        if (!c.given) continue;
        if (c.needsAutoplay && !options.autoplay)
            return Usage(std::string(c.option) + " needs --autoplay or --autoplay-fast");
        if (!c.startsTheRun) continue;
        // The first starting option found is kept so the message can name both: --match with
        // --tutorial gives "--match and --tutorial exclude each other".
        if (start)
            return Usage(std::string(start->option) + " and " + c.option +
                         " exclude each other: a run starts one way");
        start = &c;
    }
    if (!open.empty()) {
        // Tried as a level first, then as a popup name: "level:7" sets openLevel to 7 and "shop"
        // sets openPopup. Text that is neither is refused.
        const auto level = ParseOpenLevel(open);
        if (!level && std::ranges::find(kOpenablePopups, open) == kOpenablePopups.end())
            return Usage("--open '" + open +
                         "' must be map, play, stats, shop, gift, daily, weekly, event or level:N "
                         "(N a level number)");
        if (level)
            options.openLevel = *level;
        else
            options.openPopup = open;
    }
    if (!campaign.empty()) {
        const auto level = ParseLevelNumber(campaign);
        if (!level) return Usage("--campaign '" + campaign + "' must be a level number");
        // Never 0 after a successful parse, so the check after the loop can use 0 to mean that no
        // campaign run was asked for.
        options.campaignLevel = *level;
        // Cannot overwrite a popup chosen with --open, since the table above has already refused
        // the two together.
        options.openPopup = std::string(kCampaignMapPopup);
    }
    // Receives the reason from each of the parsing and folder calls below, and is read only after
    // one of them has failed.
    std::string problem;
    const auto faults = ParseCloudFaults(cloudFaults, problem);
    if (!faults) return Usage("--cloud-faults: " + problem);
    options.cloud.faults = *faults;
    if (!cloudUrls.empty()) {
        // Faults are applied to the local cloud, so asking for them with a server is refused
        // rather than ignored.
        if (!cloudFaults.empty())
            return Usage("--cloud-faults belongs to the local cloud, not --cloud");
        const auto urls = ParseCloudUrls(cloudUrls, problem);
        if (!urls) return Usage("--cloud: " + problem);
        CloudClientSettings server;
        server.urls = *urls;
        if (!cloudAccount.empty()) {
            server.account = LoadCloudAccount(cloudAccount, problem);
            if (!server.account) return Usage("--cloud-account: " + problem);
        }
        options.cloud.server = std::move(server);
    } else if (!cloudAccount.empty()) {
        return Usage("--cloud-account needs --cloud");
    }
    ClientOptions clientOptions;
    if (!ParseWindow(window, clientOptions.width, clientOptions.height))
        return Usage("--window '" + window + "' must be WIDTHxHEIGHT, each 100 to 8192 pixels");
    std::ofstream recordFile;
    if (!record.empty()) {
        // Opened in append mode, so records of earlier runs stay. Opening it here refuses an
        // unwritable path before any match is played instead of at the end of the first one.
        recordFile.open(record, std::ios::binary | std::ios::app);
        if (!recordFile) return Usage("--record '" + record + "' cannot be written");
    }
    // From this point a failure concerns the machine's state rather than the arguments, so most
    // exits are 1 instead of 2.
    const auto folder = PrepareDataDir(dataDir, problem);
    if (!folder) {
        std::fprintf(stderr, "spades: %s\n", problem.c_str());
        return 1;
    }
    // Held until the process ends: a second game or spades-profile on this folder is refused.
    const auto lock = DataDirLock::Take(*folder, problem);
    if (!lock) {
        std::fprintf(stderr, "spades: %s\n", problem.c_str());
        return 1;
    }
    options.dataDir = *folder;
    // The secrets of this profile's own player identifiers on the cloud server.
    if (options.cloud.server) {
        // Filled in only now because the key file lives in the data folder, which was not known
        // when the server settings were made.
        options.cloud.server->keysFile = *folder / "cloud-keys.json";
        options.cloud.server->seed = options.seed;
    }
    const auto cloudFolder = cloudDir.empty() ? DefaultCloudDir() : std::filesystem::path(cloudDir);
    if (!cloudFolder) return Usage("no cloud folder: HOME is not set; pass --cloud-dir");
    // Fixes a relative folder against the current working directory once, so a later change of
    // directory cannot move the cloud.
    options.cloud.dir = std::filesystem::absolute(*cloudFolder);

    // A screenshot is taken on fixed 60 Hz steps of game time, so the same command gives
    // the same picture; play runs on the real clock unless given steps of its own.
    RealClock real;
    // Speed enters in one of two places: here for play on the real clock, or in the size of the
    // step when the clock is stepped. Applying it in both would square it.
    ScaledClock fast(real, speed);
    VirtualClock stepped;
    const bool fixedStep = !screenshot.empty() || frameStep != -1;
    // Microseconds a frame before --speed. --frame-step 0.02 gives 20000; a screenshot without it
    // gets 16666.67, and the fraction is cut only after multiplying by the speed, so speed 2 steps
    // 33333.
    const double stepMicros = frameStep != -1 ? frameStep * 1e6 : 1e6 / 60.0;
    // The application sees just the Clock interface, so the rest of the game is the same for
    // stepped and real time. The clocks are declared before it and therefore outlive it.
    const Clock& clock = fixedStep ? static_cast<const Clock&>(stepped) : fast;
    // Play never waits for the cloud; a screenshot gets its answers on the same frame each time.
    options.cloud.work = fixedStep ? LocalCloud::Work::AtOnce : LocalCloud::Work::OnWorker;

    SdlAudio audio;
    Application app(clock, audio, options);
    // Built on the application's scenes, so it has to come after app and is destroyed before it.
    SdlClient client(app.scenes, clientOptions);
    if (!client.Ok()) return 1;
    if (client.Offscreen())
        std::fprintf(stderr, "spades: no display; running offscreen, nothing is shown\n");
    else
        app.localServices.browser.windowShown = true;
    // Presses asked for by the application are queued in the client as taps instead of being
    // applied to the scene directly.
    app.pressAt = [&client](Vec2 at) { client.PushTap(at); };
    // Installed only with --record. Each line is flushed at once, so a match already written
    // survives a later crash, and a failed write is logged without stopping the game.
    if (recordFile.is_open())
        app.recorder.onEnded = [&recordFile, &record](const MatchRecord& match) {
            recordFile << ToLogJson(match).dump() << '\n' << std::flush;
            if (!recordFile) spdlog::error("--record '{}': write failed", record);
        };
    client.Prewarm({app.data.cardBack, app.data.boardSkin, app.data.avatar});
    app.Start();

    FrameStats stats;
    // At the display's refresh (a renderer waiting for it makes the pacer's sleep short); a
    // screenshot run steps as fast as it can.
    const bool paced = !fixedStep && maxFps != 0;
    // Without --max-fps the rate is the client's refresh rate. With 0 a pacer is still built but
    // never waited on, because paced is false.
    FramePacer pacer(maxFps > 0 ? maxFps : client.RefreshRate());
    const auto loopStart = Steady::now();
    // Sampled next to loopStart so that CPU time and wall time in the report cover the same span,
    // leaving start-up out.
    const double cpuAtStart = CpuSeconds();
    std::optional<double> firstFrameMs, firstMenuMs;
    int code = 0;
    bool shot = false;
    // For a time in seconds this is known before the loop; for "result" it stays empty until the
    // panel opens, and no shot can be taken before then.
    std::optional<double> shootAt;  // game seconds
    if (shotAt && !shotAt->afterResult) shootAt = shotAt->seconds;
    while (!app.Finished()) {
        if (!client.PumpEvents()) break;
        // Starts after the events and is read again before the pacer waits, so the statistics
        // measure the work of a frame and not its sleep.
        const auto t0 = Steady::now();
        if (fixedStep) stepped.Advance(static_cast<Micros>(stepMicros * speed));
        app.Frame();
        // The !shootAt test makes this happen once: a panel first seen at 95.5 s sets the shot to
        // 96.5 s, and later frames with the panel still open do not push it back.
        if (shotAt && shotAt->afterResult && !shootAt && app.result.Panel() != ResultPanel::None)
            shootAt = app.loop.TimeSeconds() + shotAt->seconds;
        // Checked after the application's frame, so the picture shows the first frame at or past
        // the moment asked for. Leaving the loop here skips this frame's normal drawing and its
        // statistics.
        if (!screenshot.empty() && shootAt && app.loop.TimeSeconds() >= *shootAt) {
            if (!client.SaveScreenshot(screenshot)) code = 1;
            // Set even when saving failed, so the message about a game that ended too early is not
            // printed as well; the exit status is already 1.
            shot = true;
            break;
        }
        client.DrawIfChanged();
        stats.Record(
            std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - t0).count());
        if (paced) pacer.Wait();
        if (!firstFrameMs) firstFrameMs = Millis(Steady::now() - processStart);
        // A run that starts with a match or the tutorial reaches the menu only after playing,
        // which would say nothing about start-up, so no menu time is taken.
        const bool menuFirst = !options.match && !options.tutorial;
        if (menuFirst && !firstMenuMs && app.scenes.ActiveName() == SceneNames::MainMenu)
            firstMenuMs = Millis(Steady::now() - processStart);
    }
    // Reached when the loop ended before the moment came, for example because a run with --at
    // result never opened its result panel.
    if (!screenshot.empty() && !shot) {
        std::fprintf(stderr, "spades: no screenshot: the game ended at %.2f s, before --at %s\n",
                     app.loop.TimeSeconds(), at.c_str());
        code = 1;
    }
    // The autoplayer's own complaint comes first; the campaign check below runs only when there is
    // none, so one failure is not reported twice.
    if (const std::string problem = app.AutoplayProblem(); !problem.empty()) {
        std::fprintf(stderr, "spades: %s\n", problem.c_str());
        code = 1;
    } else if (options.campaignLevel != 0 && !shot && !app.scenes.QuitRequested()) {
        // Skipped after a screenshot or a requested quit, since both end the run early on purpose.
        // Finding the map is not enough: it must also be active along with its parents.
        const Node* map = app.scenes.Find("MapView");
        if (!map || !map->ActiveInHierarchy()) {
            std::fprintf(stderr, "spades: the campaign run did not end on the map\n");
            code = 1;
        }
    }
    // The report goes to stdout and the problems above to stderr, so the two can be separated.
    // Lines without a measurement, such as a menu that was never reached, are left out.
    if (framesReport) {
        std::printf("%s\n", stats.Summary().c_str());
        if (firstFrameMs) std::printf("start to first frame: %.1f ms\n", *firstFrameMs);
        if (firstMenuMs) std::printf("start to first menu frame: %.1f ms\n", *firstMenuMs);
        if (app.hintLatency.Count())
            std::printf("hint press to shown: %s\n", app.hintLatency.Summary("hints").c_str());
        // The CPU spent since the loop began is spread over this time: 0.25 s of CPU in 5 s of
        // play prints 50 ms. Several busy threads can bring it above 1000.
        const double wall = std::chrono::duration<double>(Steady::now() - loopStart).count();
        if (wall > 0)
            std::printf("cpu: %.0f ms per second of play\n",
                        1000.0 * (CpuSeconds() - cpuAtStart) / wall);
        // Linux gives ru_maxrss in kilobytes, so dividing by 1024 yields megabytes: 204800 prints
        // as 200.0.
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("peak resident memory: %.1f MB\n",
                    static_cast<double>(usage.ru_maxrss) / 1024.0);
    }
    return code;
}

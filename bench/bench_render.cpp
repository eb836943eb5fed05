// Frames of a table-like scene through the SDL client on the offscreen software renderer at
// 540 x 960, and the time from nothing to the first drawn frame. Run pinned to one core:
// scripts/bench.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Application.h"
#include "app/FrameStats.h"
#include "app/sdl/SdlClient.h"

namespace {

using namespace spades;

// Peak resident memory of the process in MB, from the kernel's own count.
double PeakResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long kb = 0;
    while (status >> key) {
        if (key == "VmHWM:") {
            status >> kb;
            break;
        }
    }
    return static_cast<double>(kb) / 1024.0;
}

ClientOptions Offscreen() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ClientOptions o;
    o.hidden = true;
    return o;
}

Node& Control(Node& parent, std::string name) {
    Node& n = parent.AddChild(std::move(name));
    n.layer = Layer::Control;
    return n;
}

// What the table screen shows mid-round: the board, a fanned hand of 13, the trick, four
// seats with portraits, names and scores, the bid panel and the deck riffling.
void Table(Scene& s) {
    Node& root = s.Root();
    Node& board = root.AddChild("board");
    board.picture = "boards/green_felt";
    board.size = {540, 960};
    board.z = 1000;
    for (int i = 0; i < 13; ++i) {
        Node& card = root.AddChild("hand" + std::to_string(i));
        card.picture = "cards/classic_blue_faces/" + std::to_string(i * 4 + 1);
        card.size = {96, 134};
        const float k = static_cast<float>(i) - 6;
        card.position = {k * 32, -390 - k * k * 1.5f};
        card.rotation = -k * 4;
        card.z = 50 - static_cast<float>(i);
    }
    for (int i = 0; i < 3; ++i) {
        Node& played = root.AddChild("trick" + std::to_string(i));
        played.picture = "cards/classic_blue_faces/" + std::to_string(i * 13 + 7);
        played.size = {96, 134};
        played.position = {-40.0f + 40.0f * static_cast<float>(i), 20};
        played.rotation = 12.0f * static_cast<float>(i - 1);
        played.z = 80 - static_cast<float>(i);
    }
    const Vec2 seats[] = {{0, -220}, {-200, 60}, {0, 330}, {200, 60}};
    const char* portraits[] = {"avatar/sam_porter", "avatar/maya", "avatar/otto_brandt",
                               "avatar/lena_hart"};
    for (int i = 0; i < 4; ++i) {
        Node& seat = Control(root, "seat" + std::to_string(i));
        seat.position = seats[i];
        Node& ring = seat.AddChild("ring");
        ring.picture = "ui/ring";
        ring.size = {110, 110};
        Node& avatar = seat.AddChild("avatar");
        avatar.picture = portraits[i];
        avatar.size = {96, 96};
        Node& name = seat.AddChild("name");
        name.position = {0, -64};
        name.size = {160, 30};
        name.text = TextContent{"Player " + std::to_string(i + 1), 20, true};
        Node& score = seat.AddChild("score");
        score.position = {0, -88};
        score.size = {160, 30};
        score.text = TextContent{std::to_string(120 + 10 * i) + " <color=yellow>3/4</color>", 18};
        if (i == 1) seat.PlayEffect("bid", true);
    }
    Node& panel = Control(root, "panel");
    panel.picture = "ui/panel";
    panel.size = {500, 90};
    panel.position = {0, 430};
    for (int i = 0; i < 12; ++i) {
        Node& t = Control(panel, "info" + std::to_string(i));
        t.position = {-200.0f + 80.0f * static_cast<float>(i % 6), i < 6 ? 20.0f : -20.0f};
        t.size = {80, 30};
        t.text = TextContent{i < 6 ? "Round " + std::to_string(i) : std::to_string(i * 25), 16};
    }
    Node& deck = root.AddChild("deck");
    deck.picture = "cards/classic_blue_back";
    deck.size = {96, 134};
    deck.position = {0, 150};
    deck.PlayEffect("Shuffle", true);
}

struct RenderWorld {
    VirtualClock clock;
    FrameLoop loop{clock};
    SceneManager scenes{loop};
    SdlClient client{scenes, Offscreen()};

    RenderWorld() {
        scenes.Register("Table", Table);
        scenes.LoadScene("Table");
        loop.Frame();
    }
    void Frame() {
        loop.Frame();
        client.Draw();
        client.Present();
    }
};

// Argument 1: the pause panel is open, a dimming backdrop over the whole table.
void BM_TableFrame(benchmark::State& state) {
    RenderWorld w;
    if (!w.client.Ok()) state.SkipWithError("no SDL client");
    if (state.range(0) == 1) {
        Node& dim = Control(w.scenes.Active()->Root(), "backdrop");
        dim.picture = "ui/white";
        dim.size = {kDesignWidth, kDesignHeight};
        dim.color = {0, 0, 0, 0.6f};
        Node& pause = Control(dim, "pausePanel");
        pause.picture = "ui/panel";
        pause.size = {440, 520};
        pause.text = TextContent{"Paused", 40, true};
    }
    Node& deck = *w.scenes.Find("deck");
    Node& bidder = *w.scenes.Find("seat1");
    w.Frame();  // first frame rasterises everything
    FrameStats stats;
    for (auto _ : state) {
        deck.effect.elapsed += 1.0 / 60;
        bidder.effect.elapsed += 1.0 / 60;
        const auto start = std::chrono::steady_clock::now();
        w.Frame();
        stats.Record(std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::steady_clock::now() - start)
                         .count());
    }
    state.counters["median_ms"] = static_cast<double>(stats.MedianMicros()) / 1000.0;
    state.counters["p99_ms"] = static_cast<double>(stats.P99Micros()) / 1000.0;
    state.counters["textures"] = static_cast<double>(w.client.TextureCount());
    state.counters["peak_rss_MB"] = PeakResidentMb();
    state.SetLabel(stats.Summary());
}
BENCHMARK(BM_TableFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The game's own table scene at 60 frames a second of game time: the shuffle, the deal's
// card flights, then the bid panel waiting for the player. The whole application, on a fresh
// data folder, opens the match as --match would.
struct MatchTable {
    static AppOptions Options() {
        AppOptions o;
        o.dataDir = std::filesystem::temp_directory_path() / "spades-bench-render";
        std::filesystem::remove_all(o.dataDir);
        std::filesystem::create_directories(o.dataDir);
        o.seed = 1;
        o.match = MatchRequest{GameMode::ClassicSolo, {}};
        return o;
    }

    VirtualClock clock;
    RecordingAudio audio;
    Application app{clock, audio, Options()};
    SdlClient client{app.scenes, Offscreen()};

    MatchTable() {
        app.Start();
        RunVirtual(
            app.loop, clock, [this] { return app.game._scene == "MainScene"; }, SecondsToMicros(5));
    }
    ~MatchTable() {
        std::error_code ec;
        std::filesystem::remove_all(app.options.dataDir, ec);
    }
};

void BM_MatchTableFrame(benchmark::State& state) {
    MatchTable t;
    if (!t.client.Ok()) state.SkipWithError("no SDL client");
    FrameStats stats;
    for (auto _ : state) {
        state.PauseTiming();
        AdvanceVirtual(t.app.loop, t.clock, SecondsToMicros(1.0 / 60));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        t.client.Draw();
        t.client.Present();
        stats.Record(std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::steady_clock::now() - start)
                         .count());
    }
    state.counters["median_ms"] = static_cast<double>(stats.MedianMicros()) / 1000.0;
    state.counters["p99_ms"] = static_cast<double>(stats.P99Micros()) / 1000.0;
    state.counters["textures"] = static_cast<double>(t.client.TextureCount());
    state.counters["peak_rss_MB"] = PeakResidentMb();
    state.SetLabel(stats.Summary());
}
// 900 frames: 15 s of table, the deal included.
BENCHMARK(BM_MatchTableFrame)->Unit(benchmark::kMillisecond)->Iterations(900);

// From no window to the first table frame on screen, every picture and text rasterised on the
// way.
void BM_StartUpToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto w = std::make_unique<RenderWorld>();
        w->Frame();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["peak_rss_MB"] = PeakResidentMb();
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

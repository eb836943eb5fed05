// The local cloud under a weekly board of 100,000 players: reading the top five (what the
// weekly popup asks) and writing one player's score (what a won challenge match sends), each
// timed from the request to its reply delivered in a frame, the way the game sees it (the
// worker thread, the reply queue), and on the SQLite tree alone. Each reports the median and
// the 99th percentile of single operations. The cloud file lives in $SPADES_BENCH_DIR, else
// the system's temporary folder.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "platform/cloud/CloudTree.h"
#include "platform/cloud/LocalCloud.h"

namespace {

using namespace spades;
namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

constexpr int kMembers = 100'000;
const char* const kBoard = "PlayerData 13-01-2019";

std::string Player(int i) {
    return "ID" + std::to_string(100'000'000 + i);
}

// One folder with the board for the whole run, removed at exit.
struct Folder {
    Folder() {
        const char* base = std::getenv("SPADES_BENCH_DIR");
        std::string pattern =
            ((base && *base) ? fs::path(base) : fs::temp_directory_path()) / "bench-cloud-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
        std::string problem;
        auto tree = CloudTree::Open(path / LocalCloud::kDatabaseFile, problem);
        if (!tree) std::abort();
        Random random(7);
        Json board = Json::object();
        for (int i = 0; i < kMembers; ++i)
            AppendNewMember(board, Player(i), random.Int(0, 5000));
        if (!tree->Set({kBoard}, board).Ok()) std::abort();
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

Folder& Shared() {
    static Folder folder;
    return folder;
}

// Single operations' times as counters: the median and the 99th percentile, in microseconds.
void Report(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

double Since(Steady::time_point t0) {
    return std::chrono::duration<double, std::micro>(Steady::now() - t0).count();
}

// The game's path: the request on the interface thread, the worker's statement, the reply
// handed back and delivered in the next frame.
struct Game {
    Game() : cloud(replies, loop, clock, Shared().path) {}
    template <class Ask>
    void RoundTrip(Ask&& ask) {
        bool answered = false;
        ask([&answered] { answered = true; });
        while (!answered) {
            cloud.Drain();
            loop.Frame();
        }
    }
    RealClock clock;
    FrameLoop loop{clock};
    ReplyQueue replies{loop};
    LocalCloud cloud;
};

void BM_TopFiveRead(benchmark::State& state) {
    Game g;
    std::vector<double> micros;
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto t0 = Steady::now();
        g.RoundTrip([&](auto done) {
            g.cloud.Database().Query(kBoard, {true, std::nullopt, 5},
                                     [&rows, done](const CloudSnapshot& s) {
                                         rows = s.value.size();
                                         done();
                                     });
        });
        micros.push_back(Since(t0));
    }
    if (rows != 5) state.SkipWithError("the top five did not come");
    Report(state, micros);
}
BENCHMARK(BM_TopFiveRead)->Unit(benchmark::kMicrosecond);

void BM_ScoreWrite(benchmark::State& state) {
    Game g;
    Random random(11);
    std::vector<double> micros;
    bool ok = true;
    for (auto _ : state) {
        const std::string path = std::string(kBoard) + "/" + Player(random.Int(0, kMembers));
        const int score = random.Int(0, 5000);
        const auto t0 = Steady::now();
        g.RoundTrip([&](auto done) {
            g.cloud.Database().Set(path, score, [&ok, done](const ServiceResult& r) {
                ok = ok && r.Ok();
                done();
            });
        });
        micros.push_back(Since(t0));
    }
    if (!ok) state.SkipWithError("a write failed");
    Report(state, micros);
}
BENCHMARK(BM_ScoreWrite)->Unit(benchmark::kMicrosecond);

// The statements alone, on the calling thread.
void BM_TreeTopFive(benchmark::State& state) {
    std::string problem;
    auto tree = CloudTree::Open(Shared().path / LocalCloud::kDatabaseFile, problem);
    std::vector<double> micros;
    for (auto _ : state) {
        const auto t0 = Steady::now();
        benchmark::DoNotOptimize(tree->Query({kBoard}, {true, std::nullopt, 5}));
        micros.push_back(Since(t0));
    }
    Report(state, micros);
}
BENCHMARK(BM_TreeTopFive)->Unit(benchmark::kMicrosecond);

void BM_TreeScoreWrite(benchmark::State& state) {
    std::string problem;
    auto tree = CloudTree::Open(Shared().path / LocalCloud::kDatabaseFile, problem);
    Random random(13);
    std::vector<double> micros;
    for (auto _ : state) {
        const CloudPath path{kBoard, Player(random.Int(0, kMembers))};
        const Json score = random.Int(0, 5000);
        const auto t0 = Steady::now();
        benchmark::DoNotOptimize(tree->Set(path, score));
        micros.push_back(Since(t0));
    }
    Report(state, micros);
}
BENCHMARK(BM_TreeScoreWrite)->Unit(benchmark::kMicrosecond);

// What a player's rank costs on such a board: every member with a score of at least 1, as the
// rank read asks for them.
void BM_TreeWholeBoardByValue(benchmark::State& state) {
    std::string problem;
    auto tree = CloudTree::Open(Shared().path / LocalCloud::kDatabaseFile, problem);
    std::vector<double> micros;
    for (auto _ : state) {
        const auto t0 = Steady::now();
        benchmark::DoNotOptimize(tree->Query({kBoard}, {true, Json(1), std::nullopt}));
        micros.push_back(Since(t0));
    }
    Report(state, micros);
}
BENCHMARK(BM_TreeWholeBoardByValue)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

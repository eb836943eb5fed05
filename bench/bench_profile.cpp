// Save and load of a full-grown profile: 150 campaign entries and 60 owned items. A save
// costs the interface thread the encoding only; the crash-safe file write (temporary file,
// sync, rename, folder sync) runs on the background writer, in the folder named by
// $SPADES_BENCH_DIR, else the system's temporary folder, whose file system decides that part.
// Pin the program to one core (taskset -c N): the writer then competes with the saving thread
// as it would on a small phone.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/Base64.h"
#include "platform/DateTime.h"
#include "platform/FileWriter.h"
#include "platform/KeyValueStore.h"
#include "platform/Storage.h"
#include "profile/DataManager.h"
#include "profile/SaveFile.h"

namespace {

using namespace spades;

PlayerData GrownProfile() {
    PlayerData d;
    d.playerName = "ID170542123";
    d.coin = 123456;
    d.crystal = 789;
    d.star = 321;
    for (int i = 0; i < 150; ++i) {
        LevelProfile p;
        p.level = i / 3 + 1;
        p.difficultLevel = static_cast<DifficultLevel>(i % 3);
        p.goldReward = 100 + 10 * i;
        p.crystalReward = i % 7;
        p.chestReward = i % 2;
        p.targetPoint = 250 + 50 * (i % 6);
        p.isPlayed = i < 90;
        p.amountOfRequire = i / 3;
        p.bot1 = AILevel::Lv3;
        p.bot1Avatar = i % 61;
        p.bot1ID = "Maya";
        p.bot2Avatar = (i + 1) % 61;
        p.bot2ID = "Otto Brandt";
        p.bot3ID = "Felix the Fox";
        p.bot3Avatar = (i + 2) % 61;
        p.mode = static_cast<GameMode>(i % 12);
        p.timeLock = i % 10 == 0 ? "2024-03-17 12:00:00" : "";
        d.profileList.push_back(p);
    }
    d.playedList.assign(d.profileList.begin(), d.profileList.begin() + 20);
    for (int i = 0; i < 60; ++i) {
        ItemBase item;
        item.type = ItemType::Avatar;
        item.id = i;
        item.name = "Avatar number " + std::to_string(i);
        item.description = "Unlocks with some stars.";
        item.price = 500 + i;
        d.itemList.push_back(item);
    }
    return d;
}

struct BenchWorld {
    BenchWorld() {
        const char* base = std::getenv("SPADES_BENCH_DIR");
        std::string pattern = ((base && *base) ? std::filesystem::path(base)
                                               : std::filesystem::temp_directory_path()) /
                              "spades-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        dir = pattern;
        dm = std::make_unique<DataManager>(dir, store, clock, cloud, writer, ItemCatalogues{});
        dm->data = GrownProfile();
        dm->Save();
        writer.Flush();
    }
    ~BenchWorld() {
        dm.reset();
        writer.Flush();
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    MemoryKeyValueStore store;
    FixedWallClock clock;
    NoCloudBackup cloud;
    FileWriter writer;
    std::unique_ptr<DataManager> dm;
};

// What Save() costs the thread that calls it, one call at a time: the median and the 99th
// percentile of the calls, besides the mean that the Time column gives.
void BM_Save(benchmark::State& state) {
    BenchWorld world;
    using Clock = std::chrono::steady_clock;
    std::vector<double> calls;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        world.dm->Save();
        calls.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    world.writer.Flush();
    std::sort(calls.begin(), calls.end());
    state.counters["median_us"] = calls[calls.size() / 2];
    state.counters["p99_us"] = calls[calls.size() * 99 / 100];
    state.counters["bytes"] =
        static_cast<double>(std::filesystem::file_size(world.dm->SaveFilePath()));
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

// A save that waits until it is on disk: what every save cost before the background writer.
void BM_SaveAndFlush(benchmark::State& state) {
    BenchWorld world;
    for (auto _ : state) {
        world.dm->Save();
        world.writer.Flush();
    }
}
BENCHMARK(BM_SaveAndFlush)->Unit(benchmark::kMicrosecond);

void BM_Load(benchmark::State& state) {
    BenchWorld world;
    for (auto _ : state)
        benchmark::DoNotOptimize(world.dm->Load());
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

// The disk's part of a save: the crash-safe write of the same bytes and nothing else.
void BM_WriteSaveFile(benchmark::State& state) {
    BenchWorld world;
    const std::string text = Base64Encode(ProfileJson(world.dm->data));
    for (auto _ : state)
        WriteTextFileAtomic(world.dm->SaveFilePath(), text);
}
BENCHMARK(BM_WriteSaveFile)->Unit(benchmark::kMicrosecond);

// The part of a save that is ours rather than the disk's.
void BM_EncodeSave(benchmark::State& state) {
    const PlayerData data = GrownProfile();
    for (auto _ : state)
        benchmark::DoNotOptimize(Base64Encode(ProfileJson(data)));
}
BENCHMARK(BM_EncodeSave)->Unit(benchmark::kMicrosecond);

void BM_DecodeSave(benchmark::State& state) {
    const std::string text = Base64Encode(ProfileJson(GrownProfile()));
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeSave(text));
}
BENCHMARK(BM_DecodeSave)->Unit(benchmark::kMicrosecond);

}  // namespace

// A saver killed at random moments always leaves a save file and a key-value file that read
// back whole as one of the states it handed over: never a torn or unreadable file, and never
// one older than the last state the saver saw flushed. Only what was still queued for the
// background writer may be lost.
//
// The unit run kills 40 savers; SPADES_CRASH_KILLS=1000 runs the long version:
//   SPADES_CRASH_KILLS=1000 tests/profile/test_profile --gtest_filter='CrashSafety.*'
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "ProfileWorld.h"
#include "platform/FileKeyValueStore.h"
#include "platform/Random.h"
#include "profile/StateKeys.h"

namespace spades {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Saved states differ in size, so a torn write could not pass for another state.
PlayerData State(int i) {
    PlayerData d = SampleProfile(i % 37, i % 11);
    d.coin = i;
    return d;
}

std::string StateText(int i) {
    return "{\"texts\": {\"IsFirstTimeOpen\": \"false\"}, \"ints\": {\"state\": " +
           std::to_string(i) + "}}";
}

// What the saver reports after each step: the last state handed over, and the last one it
// saw on disk (it flushes every eighth step).
struct Ack {
    int queued = 0;
    int flushed = 0;
};

[[noreturn]] void SaveForever(const fs::path& dir, int first, int ackFd) {
    spdlog::set_level(spdlog::level::off);
    FixedWallClock clock;
    FileWriter writer;
    FileKeyValueStore store(dir / std::string(kStateFileName), writer, clock);
    NoCloudBackup cloud;
    DataManager dm(dir, store, clock, cloud, writer, TestCatalogues());
    Ack ack{first - 1, -1};  // nothing flushed yet
    for (int i = first;; ++i) {
        dm.data = State(i);
        dm.Save();
        store.SetInt("state", i);
        ack.queued = i;
        if (i % 8 == 0) {
            writer.Flush();
            ack.flushed = i;
        }
        if (::write(ackFd, &ack, sizeof ack) != sizeof ack) ::_exit(3);
    }
}

int KillsToRun() {
    const char* text = std::getenv("SPADES_CRASH_KILLS");
    const int kills = text ? std::atoi(text) : 0;
    return kills > 0 ? kills : 40;
}

// Temporaries of a writer killed mid-write.
int Temporaries(const fs::path& dir) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        n += entry.path().filename().string().find(".tmp.") != std::string::npos;
    return n;
}

TEST(CrashSafety, KilledWhileSavingLeavesOneOfTheSavedStates) {
    TempDir dir;
    const fs::path save = dir.path / "PlayerData.txt";
    const fs::path state = dir.path / std::string(kStateFileName);
    ASSERT_TRUE(WriteTextFileAtomic(save, Base64Encode(ProfileJson(State(0)))));
    ASSERT_TRUE(WriteTextFileAtomic(state, StateText(0)));
    Random random(5);
    const int kills = KillsToRun();
    int saved = 0, stated = 0;  // the states the two files hold
    int unreadable = 0, midWrite = 0, lostQueued = 0;
    LogCapture quiet;  // a line for every temporary swept
    for (int round = 0; round < kills; ++round) {
        int ack[2];
        ASSERT_EQ(::pipe(ack), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ack[0]);
            SaveForever(dir.path, std::max(saved, stated) + 1, ack[1]);
        }
        ::close(ack[1]);
        // Real progress, not a sleep: the kill comes after 1 to 40 steps the saver made,
        // however slow the machine, at a moment the writer thread is somewhere in its work.
        const int steps = random.Int(1, 41);
        Ack last;
        for (int s = 0; s < steps; ++s)
            ASSERT_EQ(::read(ack[0], &last, sizeof last), static_cast<ssize_t>(sizeof last))
                << "round " << round << ": the saver stopped";
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself: " << status;
        for (Ack more; ::read(ack[0], &more, sizeof more) == sizeof more;)
            last = more;
        ::close(ack[0]);
        midWrite += Temporaries(dir.path) > 0;

        // The save: whole, one of the states, none older than the last flushed.
        const auto loaded = DecodeSave(ReadTextFile(save).text);
        if (!loaded.profile || *loaded.profile != State(loaded.profile->coin)) {
            ++unreadable;
            ADD_FAILURE() << "round " << round << ": " << loaded.problem;
            break;
        }
        const int now = loaded.profile->coin;
        EXPECT_GE(now, std::max(saved, last.flushed)) << "round " << round;
        EXPECT_LE(now, last.queued + 1) << "round " << round;
        lostQueued += now < last.queued;
        saved = now;

        // The key-value file likewise.
        const Json kv = ParseJson(ReadTextFile(state).text);
        if (!kv.is_object() || !kv["ints"]["state"].is_number_integer()) {
            ++unreadable;
            ADD_FAILURE() << "round " << round << ": the key-value file is damaged";
            break;
        }
        const int kvNow = kv["ints"]["state"].get<int>();
        EXPECT_GE(kvNow, std::max(stated, last.flushed)) << "round " << round;
        EXPECT_LE(kvNow, last.queued + 1) << "round " << round;
        stated = kvNow;

        // The next start sweeps what the killed writer left.
        std::string problem;
        ASSERT_TRUE(PrepareDataDir(dir.path, problem)) << problem;
        ASSERT_EQ(Temporaries(dir.path), 0);
    }
    EXPECT_EQ(unreadable, 0);
    RecordProperty("kills", kills);
    RecordProperty("unreadable", unreadable);
    RecordProperty("killedMidWrite", midWrite);
    RecordProperty("killedWithSavesQueued", lostQueued);
    std::printf(
        "%d kills: %d unreadable files, %d mid-write (temporary left), %d with queued "
        "saves lost\n",
        kills, unreadable, midWrite, lostQueued);
}

}  // namespace
}  // namespace spades

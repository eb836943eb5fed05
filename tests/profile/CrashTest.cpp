// A save stream killed at random moments always leaves a save that loads as one of the
// states that were saved: the last one acknowledged, or the one being written.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ProfileWorld.h"
#include "platform/Random.h"

namespace spades {
namespace {

using namespace test;

// Saved states differ in size, so a torn write could not pass for another state.
PlayerData State(int i) {
    PlayerData d = SampleProfile(i % 37, i % 11);
    d.coin = i;
    return d;
}

[[noreturn]] void SaveForever(const std::filesystem::path& dir, int first, int ackFd) {
    MemoryKeyValueStore store;
    FixedWallClock clock;
    NoCloudBackup cloud;
    DataManager dm(dir, store, clock, cloud, TestCatalogues());
    for (int i = first;; ++i) {
        dm.data = State(i);
        dm.Save();
        if (::write(ackFd, &i, sizeof i) != sizeof i) ::_exit(3);
    }
}

TEST(CrashSafety, KilledWhileSavingLeavesOneOfTheSavedStates) {
    TempDir dir;
    const auto file = dir.path / "PlayerData.txt";
    ASSERT_TRUE(WriteTextFileAtomic(file, Base64Encode(ProfileJson(State(0)))));
    Random random(5);
    int saved = 0;  // the state the file holds
    int killedMidway = 0;
    for (int round = 0; round < 40; ++round) {
        int ack[2];
        ASSERT_EQ(::pipe(ack), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ack[0]);
            SaveForever(dir.path, saved + 1, ack[1]);
        }
        ::close(ack[1]);
        // Wait for the first save so a slow machine still kills every child mid-stream.
        int base = saved;
        ASSERT_EQ(::read(ack[0], &base, sizeof base), static_cast<ssize_t>(sizeof base))
            << "round " << round << ": the child never saved";
        ::usleep(static_cast<useconds_t>(random.Int(0, 15000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
        for (int i = 0; ::read(ack[0], &i, sizeof i) == sizeof i;)
            base = i;
        ::close(ack[0]);

        const auto loaded = DecodeSave(ReadTextFile(file).text);
        ASSERT_TRUE(loaded.profile) << "round " << round << ": " << loaded.problem;
        const int state = loaded.profile->coin;
        ASSERT_TRUE(state == base || state == base + 1) << state << " after " << base;
        ASSERT_EQ(*loaded.profile, State(state));
        killedMidway += state == base + 1;
        saved = state;
    }
    RecordProperty("killedWithTheNextStateInPlace", killedMidway);
}

}  // namespace
}  // namespace spades

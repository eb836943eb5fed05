// spades-cloud, run as an operator would run it, on a cloud folder that two players' games
// share.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "online/ChallengeClock.h"
#include "online/LeaderboardPaths.h"
#include "platform/Storage.h"
#include "platform/TempDir.h"
#include "platform/cloud/LocalCloud.h"

namespace spades {
namespace {

using ::testing::HasSubstr;

// The exit code and everything one run printed. The status stays -1 when the process did not exit
// normally, which no real exit code (0 to 255) can equal.
struct ToolRun {
    int status = -1;
    std::string out, err;
};

class CloudTool : public ::testing::Test {
  protected:
    // Runs the tool through the shell with its two output streams sent to files, then reads both
    // back before returning, so an earlier ToolRun stays valid although the next run overwrites
    // the files. The arguments go into the command line as they are: a key with a space, such as
    // 'WeeklyChallengeReward 13-01-2019', must bring its own quotes.
    ToolRun Tool(const std::string& args) {
        const auto out = dir.path / "stdout", err = dir.path / "stderr";
        const std::string command = std::string(SPADES_CLOUD_TOOL) + " --cloud-dir '" +
                                    Cloud().string() + "' " + args + " >" + out.string() + " 2>" +
                                    err.string();
        const int raw = std::system(command.c_str());
        // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
        // 512, and WEXITSTATUS turns it back into 2.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadTextFile(out).text,
                ReadTextFile(err).text};
    }
    std::filesystem::path Cloud() const { return dir.path / "cloud"; }
    // Returns the path already in single quotes, ready to be joined into Tool's arguments.
    std::string File(const char* name, const std::string& text) {
        const auto file = dir.path / name;
        EXPECT_TRUE(WriteTextFileAtomic(file, text));
        return "'" + file.string() + "'";
    }
    // Two games' writes, as their cloud clients make them.
    void Scores(const std::string& board, const Json& members) {
        VirtualClock clock;
        FrameLoop loop{clock};
        ReplyQueue replies{loop};
        LocalCloud first(replies, loop, clock, Cloud()), second(replies, loop, clock, Cloud());
        int n = 0;
        // Members alternate between the two clients: of three scores, the first client writes
        // numbers 0 and 2 and the second writes number 1.
        for (const auto& [name, score] : members.items())
            (n++ % 2 ? second : first).Database().Set(board + "/" + name, score);
        // The tool runs later as a process of its own and can see only what has reached the
        // folder, so both clients are drained while they and their loop still exist.
        first.Drain();
        second.Drain();
    }
    // A refusal is exit code 2 and exactly one line on stderr holding the given words.
    static void ExpectRefused(const ToolRun& run, const char* says) {
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_THAT(run.err, HasSubstr(says));
    }

    test::TempDir dir;
};

TEST_F(CloudTool, ValuesAreCheckedForTheirPlaceBeforeTheyAreWritten) {
    // All six rows are named, even the empty ones, because a table with a row missing is refused.
    const std::string prizes = File("prizes.json", R"({"Top1": {"Coin": 900}, "Top2": {},
        "Top3": {}, "Top4": {}, "Top5": {}, "Top5+": {"Crystal": 3}})");
    ToolRun r = Tool("admin set 'WeeklyChallengeReward 13-01-2019' " + prizes);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "set WeeklyChallengeReward 13-01-2019\n");
    EXPECT_EQ(Tool("admin set ForceUpdate " + File("on.json", "\"True\"")).status, 0);

    // The same table that was just accepted, so only the date can be at fault: 13 January 2019 is
    // a Sunday, the 14th a Monday.
    ExpectRefused(Tool("admin set 'WeeklyChallengeReward 14-01-2019' " + prizes), "Sunday");
    ExpectRefused(Tool("admin set 'WeeklyChallengeReward 13-01-2019' " +
                       File("big.json", R"({"Top1": {"Coin": 40000}})")),
                  "nothing written");
    ExpectRefused(Tool("admin set ForceUpdate " + File("yes.json", "\"yes\"")), "ForceUpdate");
    ExpectRefused(Tool("admin set PlayerSave " + prizes), "no operators' value");
    ExpectRefused(Tool("admin set WeeklyChallenge " + File("bad.json", "{\"mode\":")), "not JSON");
    ExpectRefused(Tool("admin set WeeklyChallenge " +
                       File("flash.json", R"({"mode": 13, "targetPoint": 300})")),
                  "flashMode");

    // Shows that the refusals left the stored values alone: the prize is still 900, ForceUpdate is
    // still "True", and WeeklyChallenge has no value after two failed attempts.
    r = Tool("admin show");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("ForceUpdate: \"True\""));
    EXPECT_THAT(r.out, HasSubstr("WeeklyChallengeReward 13-01-2019: {\"Top1\":{\"Coin\":900}"));
    EXPECT_THAT(r.out, HasSubstr("WeeklyChallenge: (none)"));
}

TEST_F(CloudTool, SeedWritesTheStartingValuesWithAnEventOfThirtyDays) {
    const ToolRun r = Tool("admin seed");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("set WeeklyChallengeReward Default\n"));
    const ToolRun shown = Tool("admin show");
    EXPECT_THAT(shown.out, HasSubstr("CurrentVersion: \"" SPADES_VERSION "\""));
    const auto at = shown.out.find("EventEndDate: \"");
    ASSERT_NE(at, std::string::npos) << shown.out;
    // The label up to and including its opening quote is 15 characters long, and a stored date
    // such as 2024-04-16 00:00:00 is 19.
    const auto end = ParseDateTime(shown.out.substr(at + 15, 19));
    ASSERT_TRUE(end);
    SystemWallClock clock;
    const auto days = std::chrono::duration_cast<std::chrono::hours>(*end - ChallengeNow(clock));
    // Thirty days are 720 hours. The moments passed since seeding leave slightly less, which the
    // cast to whole hours cuts to 719, hence the tolerance of 1.
    EXPECT_NEAR(days.count(), 30 * 24, 1);
    ExpectRefused(Tool("admin seed --seed " + File("seed.json", R"({"values": {"Nope": 1}})")),
                  "Nope");
}

TEST_F(CloudTool, BoardsArePrintedBestFirstWithEveryGamesPlayers) {
    const std::string board = WeeklyLeaderBoardPath(MakeDateTime(2019, 1, 13));
    // Neither the order of writing nor the order of names is the order of scores, so the listing
    // below comes out right only if it is sorted by score.
    Scores(board, {{"ID010101001", 40}, {"ID020202002", 250}, {"ID030303003", 90}});
    ToolRun r = Tool("leaderboard weekly --week 13-01-2019");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "PlayerData 13-01-2019: 3 players\n"
              "   1       250  ID020202002\n"
              "   2        90  ID030303003\n"
              "   3        40  ID010101001\n");
    // With --top 1 the heading speaks of 1 player although three are stored.
    r = Tool("leaderboard weekly --week 13-01-2019 --top 1");
    EXPECT_THAT(r.out, HasSubstr("1 player\n   1       250  ID020202002\n"));
    // The running week by default: nobody has played in it.
    SystemWallClock clock;
    r = Tool("leaderboard weekly");
    EXPECT_THAT(r.out, HasSubstr(WeeklyLeaderBoardPath(GetNextWeekDay(ChallengeNow(clock))) +
                                 ": 0 players"));
    // 12 must come before 3: compared as texts they would stand the other way round.
    Scores("NoelLeaderBoard", {{"ID1", 3}, {"ID2", 12}});
    EXPECT_THAT(Tool("leaderboard event").out, HasSubstr("   1        12  ID2\n"));
    ExpectRefused(Tool("leaderboard weekly --week 32-01-2019"), "32-01-2019");
    ExpectRefused(Tool("leaderboard monthly"), "monthly");
    // Both words are valid by themselves; a week is refused because the event board has none.
    ExpectRefused(Tool("leaderboard event --week 13-01-2019"), "weekly");
}

}  // namespace
}  // namespace spades

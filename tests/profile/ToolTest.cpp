// spades-profile, run as a player or support would run it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "ProfileWorld.h"
#include "platform/DataDirLock.h"
#include "profile/StateKeys.h"

namespace spades {
namespace {

using namespace test;
using ::testing::HasSubstr;

// Runs the built command-line tool as a separate process and judges it by exit status, output and
// the files it leaves. A test prepares a game folder inside a temporary directory with Game,
// starts the tool through Profile and reads the save back with SavedIn. Status 2 goes with a
// refused request and one line on stderr, while status 1 marks a file that is no save or a folder
// that is in use. Commands that are refused must leave the save as it was.
struct ToolRun {
    // Stays -1 when the tool did not exit by itself, for example when a signal ended it, so a
    // crash cannot pass for one of its own statuses.
    int status = -1;
    std::string out, err;
};

class Tool : public ::testing::Test {
  protected:
    // The arguments go through the shell as they stand, so a path containing a space would be
    // split. Both output files are overwritten by the next run, which is why their text is copied
    // into the result.
    ToolRun Profile(const std::string& args) {
        const auto out = dir.path / "stdout", err = dir.path / "stderr";
        const std::string command = std::string(SPADES_PROFILE_TOOL) + " " + args + " >" +
                                    out.string() + " 2>" + err.string();
        // system returns a wait status, not the exit code; the macros below take the code out of
        // it.
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadTextFile(out).text,
                ReadTextFile(err).text};
    }
    std::string Path(const char* name) const { return (dir.path / name).string(); }
    // A data folder of a returning player.
    std::string Game(const PlayerData& data, const char* name = "game") {
        const auto game = dir.path / name;
        std::filesystem::create_directory(game);
        WriteTextFileAtomic(game / "PlayerData.txt", Base64Encode(ProfileJson(data)));
        // Tells start-up that the game was opened before, the same entry that ProfileWorld sets
        // for a returning player.
        WriteTextFileAtomic(game / std::string(kStateFileName),
                            R"({"texts": {"IsFirstTimeOpen": "false"}, "ints": {}})");
        return game.string();
    }
    // Reads the file without a DataManager, so looking at the result cannot move or rewrite it.
    // Gives nullopt when the text is no save.
    static std::optional<PlayerData> SavedIn(const std::string& game) {
        return DecodeSave(ReadTextFile(game + "/PlayerData.txt").text).profile;
    }
    // Counts line ends, so a second line such as a usage text would fail the test, as would a
    // message without its final newline.
    static void ExpectOneLine(const ToolRun& run, const char* says) {
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_THAT(run.err, HasSubstr(says));
    }

    TempDir dir;
};

TEST_F(Tool, BadInputGetsOneLineAndStatusTwo) {
    const std::string game = Game(SampleProfile());
    ExpectOneLine(Profile(""), "subcommand");
    ExpectOneLine(Profile("frobnicate"), "frobnicate");
    ExpectOneLine(Profile("add gold 5 --data-dir " + game), "gold");
    ExpectOneLine(Profile("add coin 5x --data-dir " + game), "5x");
    // The number is well formed but larger than a 32-bit balance can hold, so it is refused like
    // the malformed 5x above.
    ExpectOneLine(Profile("add coin 99999999999 --data-dir " + game), "99999999999");
    ExpectOneLine(Profile("decode"), "FILE");
    ExpectOneLine(Profile("decode " + Path("none")), "no such file");
    ExpectOneLine(Profile("show --data-dir " + Path("none")), "no such file");
    // The unnamed stream is destroyed at the end of the statement, which writes and closes the
    // file before the tool opens it.
    std::ofstream(Path("list.json")) << "[1, 2]";
    ExpectOneLine(Profile("encode " + Path("list.json")), "not profile JSON");
    // One check after all the commands is enough, because a change by an earlier one would still
    // show here.
    EXPECT_EQ(SavedIn(game), SampleProfile());
}

TEST_F(Tool, DecodeAndEncodeConvertBothWays) {
    const std::string game = Game(SampleProfile());
    const ToolRun decoded = Profile("decode " + game + "/PlayerData.txt");
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_EQ(decoded.out, ToJson(SampleProfile()).dump(2) + "\n");
    EXPECT_EQ(Profile("show --data-dir " + game).out, decoded.out);

    // Feeds the indented output of decode back in; encode has to return to the compact JSON before
    // Base64, or the text below would differ.
    std::ofstream(Path("profile.json")) << decoded.out;
    const ToolRun encoded = Profile("encode " + Path("profile.json"));
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    EXPECT_EQ(encoded.out, Base64Encode(ProfileJson(SampleProfile())) + "\n");
}

TEST_F(Tool, CheckSaysWhyAFileIsNoSave) {
    const std::string game = Game(SampleProfile(2, 3));
    const ToolRun good = Profile("check " + game + "/PlayerData.txt");
    EXPECT_EQ(good.status, 0);
    EXPECT_THAT(good.out, HasSubstr("a readable save (Base64) of player 'ID170542123': 2 campaign "
                                    "entries, 3 items"));
    // Sixteen digits are four whole groups, so the text passes as Base64 and is turned down only
    // when its content is read as a profile.
    std::ofstream(Path("bad.txt")) << "eyJwbGF5ZXJOYW1l";
    const ToolRun bad = Profile("check " + Path("bad.txt"));
    EXPECT_EQ(bad.status, 1);
    EXPECT_THAT(bad.out, HasSubstr("not a readable save: Base64 that does not hold profile JSON"));
    // For check a missing file is an answer, status 1, whereas decode and show treat it as bad
    // input with status 2.
    EXPECT_EQ(Profile("check " + Path("none")).status, 1);
}

TEST_F(Tool, AddChangesABalanceThroughTheProfileOwner) {
    const std::string game = Game(SampleProfile());
    const PlayerData before = SampleProfile();
    const ToolRun run = Profile("add crystal -5 --data-dir " + game);
    ASSERT_EQ(run.status, 0) << run.err;
    // The sample's crystal is its third counter, 3 * 7 = 21, so the line reads 'crystal: 21 ->
    // 16'.
    EXPECT_EQ(run.out, "crystal: " + std::to_string(before.crystal) + " -> " +
                           std::to_string(before.crystal - 5) + "\n");
    PlayerData expected = before;
    expected.crystal -= 5;
    // Compares the whole profile, so a change to some other field would be noticed too.
    EXPECT_EQ(SavedIn(game), expected);
}

TEST_F(Tool, AddLeavesADamagedProfileAlone) {
    const std::string game = Game(SampleProfile());
    WriteTextFileAtomic(game + "/PlayerData.txt", "damaged");
    ExpectOneLine(Profile("add coin 5 --data-dir " + game), "nothing changed");
    EXPECT_EQ(ReadTextFile(game + "/PlayerData.txt").text, "damaged");
    // Three entries are the save, the state file and the lock. Together with the check above this
    // shows that the tool, unlike a Load in the game, did not move the damaged file aside.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(game), {}), 3);  // and the lock
}

// A readable save is the player's even when the key-value state is gone.
TEST_F(Tool, AddWorksOnASaveWhoseLocalStateWasLost) {
    const std::string game = Game(SampleProfile());
    // Without this file the folder looks like that of a first start; the tool must still add to
    // the saved 14 coins, giving 19, and not begin a new profile.
    std::filesystem::remove(game + "/" + std::string(kStateFileName));
    const ToolRun run = Profile("add coin 5 --data-dir " + game);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(SavedIn(game)->coin, SampleProfile().coin + 5);
}

TEST_F(Tool, AddNeverTakesABalanceBelowZero) {
    PlayerData poor = SampleProfile();
    poor.coin = 0;
    poor.star = 3;
    const std::string game = Game(poor);
    ExpectOneLine(Profile("add coin -5 --data-dir " + game), "below zero");
    // The message names the balance and the amount asked for, 3 and 4, and the request is refused
    // as a whole instead of stopping at zero.
    ExpectOneLine(Profile("add star -4 --data-dir " + game), "star is 3; taking 4");
    EXPECT_EQ(SavedIn(game), poor);
    // Taking exactly what is there is allowed: zero is the lowest valid balance.
    const ToolRun all = Profile("add star -3 --data-dir " + game);
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out, "star: 3 -> 0\n");
}

// The game saves over anything written behind its back, so a running game refuses the tool.
TEST_F(Tool, AddRefusesAFolderInUse) {
    const std::string game = Game(SampleProfile());
    std::string problem;
    // The lock is held until this object goes out of scope at the end of the test, so it is still
    // in force while the tool runs in its own process.
    const auto held = DataDirLock::Take(game, problem);
    ASSERT_TRUE(held) << problem;
    const ToolRun run = Profile("add coin 5 --data-dir " + game);
    // Status 1, not 2: the command itself is valid and only the folder's state stands in its way.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_THAT(run.err, HasSubstr("in use"));
    EXPECT_EQ(SavedIn(game), SampleProfile());
}

}  // namespace
}  // namespace spades

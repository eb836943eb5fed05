/*
 * Runs the storage functions against real files in a fresh temporary folder and checks what is
 * left on disk as well as what they return. Atomic writes, reads and appends come first, each with
 * its refusals, and a listing of the folder shows whether a temporary stayed behind. The data
 * folder tests then drive the choice of path through XDG_DATA_HOME and HOME, which belong to the
 * whole process, so a fixture puts both back after each test. The last test plants temporaries
 * named after dead and living processes and checks which of them survive preparing the folder.
 */
#include "platform/Storage.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include "platform/LogCapture.h"
#include "platform/TempDir.h"

namespace spades {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Directory iteration has no set order, so the names are sorted to compare with a fixed list. Dot
// files are listed too, which is how a leftover temporary would show up.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Storage, WriteReplacesTheWholeFileAndLeavesNoTemporary) {
    TempDir dir;
    const fs::path file = dir.path / "save.txt";
    // The length is given because the constructor would otherwise stop at the first NUL. It counts
    // 6 + 1 + 3 + 1 + 4 = 15 written bytes plus the literal's own terminator, so the text also
    // ends in a NUL that must survive the round trip.
    const std::string bytes("binary\0and\xfftext", 16);
    ASSERT_TRUE(WriteTextFileAtomic(file, "a long first content that is longer"));
    ASSERT_TRUE(WriteTextFileAtomic(file, bytes));
    const ReadResult read = ReadTextFile(file);
    EXPECT_EQ(read.status, ReadStatus::Ok);
    EXPECT_EQ(read.text, bytes);
    EXPECT_EQ(Names(dir.path), std::vector<std::string>{"save.txt"});
}

TEST(Storage, ReadTellsMissingFromUnreadable) {
    TempDir dir;
    EXPECT_EQ(ReadTextFile(dir.path / "none").status, ReadStatus::Missing);
    const ReadResult folder = ReadTextFile(dir.path);
    EXPECT_EQ(folder.status, ReadStatus::Failed);
    EXPECT_FALSE(folder.error.empty());

    // Larger than anything the game writes: refused without reading it all.
    const fs::path big = dir.path / "big";
    const int fd = ::open(big.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // Growing an empty file this way leaves a hole, so one byte over the limit takes almost no
    // disk space.
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kMaxTextFileBytes + 1)), 0);
    ::close(fd);
    EXPECT_EQ(ReadTextFile(big).status, ReadStatus::Failed);
    EXPECT_EQ(ReadTextFile(dir.path / "").status, ReadStatus::Failed);
}

// A text the writer takes is one the reader takes: the writer refuses what the reader would,
// so a grown save is never written only to be refused at the next start.
TEST(Storage, WriterRefusesWhatTheReaderWouldRefuse) {
    TempDir dir;
    const fs::path file = dir.path / "save.txt";
    ASSERT_TRUE(WriteTextFileAtomic(file, "old"));
    // Mapped and never touched, so the oversized text costs no memory.
    const std::size_t size = kMaxTextFileBytes + 1;
    void* bytes =
        ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(bytes, MAP_FAILED);
    test::LogCapture log;
    EXPECT_FALSE(WriteTextFileAtomic(file, std::string_view(static_cast<char*>(bytes), size)));
    ::munmap(bytes, size);
    // The refusal must come before the target is touched: the old text is still there and no
    // temporary lies beside it.
    EXPECT_EQ(ReadTextFile(file).text, "old");
    EXPECT_EQ(Names(dir.path), std::vector<std::string>{"save.txt"});
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("over the limit"), std::string::npos) << log.Lines()[0];
}

TEST(Storage, FailedWriteKeepsTheOldContent) {
    TempDir dir;
    // The target is a folder: the rename fails and the folder stays as it was.
    fs::create_directory(dir.path / "target");
    EXPECT_FALSE(WriteTextFileAtomic(dir.path / "target", "new"));
    EXPECT_TRUE(fs::is_directory(dir.path / "target"));
    // By the time the rename fails the new text already sits in a temporary, so this also checks
    // that the failure path removes it.
    EXPECT_EQ(Names(dir.path), std::vector<std::string>{"target"});
    // No such folder: nothing is created.
    EXPECT_FALSE(WriteTextFileAtomic(dir.path / "missing" / "file", "new"));
    EXPECT_FALSE(fs::exists(dir.path / "missing"));
}

TEST(Storage, AppendAddsLinesAndNeverGluesOntoATornOne) {
    TempDir dir;
    const fs::path log = dir.path / "events.jsonl";
    ASSERT_TRUE(AppendTextFile(log, "one\n"));
    ASSERT_TRUE(AppendTextFile(log, "two\n"));
    EXPECT_EQ(ReadTextFile(log).text, "one\ntwo\n");
    // A crash tore the last line: the next one starts on a line of its own.
    ASSERT_TRUE(WriteTextFileAtomic(log, "one\ntwo\n{\"to"));
    ASSERT_TRUE(AppendTextFile(log, "three\n"));
    // The file ended in {"to without a newline, so the append puts one in first. The fragment
    // stays as a broken line of its own and "three" remains readable.
    EXPECT_EQ(ReadTextFile(log).text, "one\ntwo\n{\"to\nthree\n");
}

TEST(Storage, AppendRefusesToPassTheSizeLimitAndToWriteWhereItCannot) {
    TempDir dir;
    const fs::path log = dir.path / "events.jsonl";
    {
        // A sparse file just under the limit costs no disk.
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kMaxTextFileBytes - 2)), 0);
        ::close(fd);
    }
    test::LogCapture capture;
    EXPECT_FALSE(AppendTextFile(log, "line\n"));
    // Five bytes onto a file 2 short of the limit would end 3 past it. The append is refused
    // whole, so the size has not moved.
    EXPECT_EQ(fs::file_size(log), kMaxTextFileBytes - 2);
    EXPECT_FALSE(AppendTextFile(dir.path / "missing" / "events.jsonl", "line\n"));
    fs::create_directory(dir.path / "folder");
    EXPECT_FALSE(AppendTextFile(dir.path / "folder", "line\n"));
    EXPECT_EQ(capture.Lines().size(), 3u);
}

// Saves the two variables before each test and restores them afterwards, so tests may set or unset
// them freely without affecting later ones.
class DataDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The value is copied into a string because a later setenv may invalidate the pointer
        // getenv returned. A variable that is not set gets no entry.
        for (const char* name : {"XDG_DATA_HOME", "HOME"})
            if (const char* v = std::getenv(name)) saved_[name] = v;
    }
    void TearDown() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            // Asking with count first matters: operator[] would insert an empty string for a
            // missing name, and the variable would come back set but empty instead of unset.
            if (saved_.count(name))
                ::setenv(name, saved_[name].c_str(), 1);
            else
                ::unsetenv(name);
        }
    }
    // Null unsets the variable, which keeps "not set" apart from "set to an empty text".
    static void Set(const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }

  private:
    std::map<std::string, std::string> saved_;
};

TEST_F(DataDirTest, DefaultFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<fs::path> expected;
    };
    // XDG_DATA_HOME counts only as an absolute path; relative, empty or unset it gives way to HOME
    // with .local/share added. HOME must be absolute as well, so "relative" there leaves no
    // default at all.
    const Case cases[] = {
        {"/data/xdg", "/home/p", fs::path("/data/xdg/spades")},
        {"relative/xdg", "/home/p", fs::path("/home/p/.local/share/spades")},
        {"", "/home/p", fs::path("/home/p/.local/share/spades")},
        {nullptr, "/home/p", fs::path("/home/p/.local/share/spades")},
        {nullptr, nullptr, std::nullopt},
        {nullptr, "relative", std::nullopt},
    };
    for (const Case& c : cases) {
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        EXPECT_EQ(DefaultDataDir(), c.expected)
            << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
    }
}

TEST_F(DataDirTest, PrepareCreatesTheFolderAndRefusesAFile) {
    TempDir dir;
    std::string problem;
    const auto nested = PrepareDataDir(dir.path / "a" / "b", problem);
    ASSERT_TRUE(nested);
    EXPECT_TRUE(fs::is_directory(*nested));

    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the next line uses it.
    std::ofstream(dir.path / "file") << "x";
    EXPECT_EQ(PrepareDataDir(dir.path / "file", problem), std::nullopt);
    EXPECT_NE(problem.find("cannot be used"), std::string::npos) << problem;
    EXPECT_EQ(PrepareDataDir(dir.path / "file" / "below", problem), std::nullopt);

    // An empty path hands the choice to the environment.
    Set("XDG_DATA_HOME", dir.path.c_str());
    EXPECT_EQ(ResolveDataDir({}, problem), dir.path / "spades");
    EXPECT_FALSE(fs::exists(dir.path / "spades"));  // resolving creates nothing
    EXPECT_EQ(PrepareDataDir({}, problem), dir.path / "spades");
    EXPECT_TRUE(fs::is_directory(dir.path / "spades"));

    Set("XDG_DATA_HOME", nullptr);
    Set("HOME", nullptr);
    EXPECT_EQ(PrepareDataDir({}, problem), std::nullopt);
    EXPECT_NE(problem.find("--data-dir"), std::string::npos) << problem;

    // A relative folder is resolved against the working directory of the moment and returned
    // absolute, so a later change of directory cannot move it. The old directory is restored
    // before the check and before the temporary folder is deleted.
    const fs::path cwd = fs::current_path();
    fs::current_path(dir.path);
    const auto relative = PrepareDataDir("rel", problem);
    fs::current_path(cwd);
    EXPECT_EQ(relative, dir.path / "rel");
}

// Only temporaries whose writing process has died go; a live writer's, ours and anything
// that merely looks similar stay.
TEST(Storage, PreparingTheFolderRemovesTemporariesOfDeadWriters) {
    TempDir dir;
    // This yields a process id that is known to be dead. The child leaves through _exit so that it
    // runs none of the test program's exit handlers, and waitpid is needed because an unreaped
    // child still holds its id.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    const std::string self = std::to_string(::getpid());
    const std::string parent = std::to_string(::getppid());
    // The flag says whether the file must survive. Removal needs the leading dot, ".tmp.", a dead
    // process id and a final number together; the fifth name lacks only the dot and stays.
    const std::pair<std::string, bool> files[] = {
        {".PlayerData.txt.tmp." + dead + ".3", false},
        {".state.json.tmp." + dead + ".1", false},
        {".PlayerData.txt.tmp." + self + ".1", true},
        {".PlayerData.txt.tmp." + parent + ".2", true},
        {"PlayerData.txt.tmp." + dead + ".1", true},
        {".notes.tmp.keep", true},
        {"PlayerData.txt", true},
    };
    for (const auto& [name, kept] : files)
        std::ofstream(dir.path / name) << "x";
    // A folder whose name fits the pattern, dead id included, must stay: only files are cleared
    // away.
    fs::create_directory(dir.path / (".folder.tmp." + dead + ".1"));

    std::string problem;
    ASSERT_TRUE(PrepareDataDir(dir.path, problem)) << problem;
    for (const auto& [name, kept] : files)
        EXPECT_EQ(fs::exists(dir.path / name), kept) << name;
    EXPECT_TRUE(fs::is_directory(dir.path / (".folder.tmp." + dead + ".1")));
}

}  // namespace
}  // namespace spades

// Finding and starting the desktop's helper programs.
#include "platform/Program.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/TempDir.h"

namespace spades {
namespace {

namespace fs = std::filesystem;

void MakeFile(const fs::path& file, bool executable) {
    // The temporary stream closes the file at the end of this statement, before its mode is set.
    std::ofstream(file) << "#!/bin/sh\n";
    ::chmod(file.c_str(), executable ? 0700 : 0600);
}

// PATH belongs to the whole process, so the old value is copied before it is overwritten and set
// again when the test's scope ends.
struct PathOverride {
    explicit PathOverride(const std::string& path) {
        if (const char* p = std::getenv("PATH")) saved = p;
        ::setenv("PATH", path.c_str(), 1);
    }
    ~PathOverride() { ::setenv("PATH", saved.c_str(), 1); }
    std::string saved;
};

TEST(Program, AProgramIsFoundInTheFoldersOfPathInOrderAndOnlyWhenItRuns) {
    test::TempDir dir;
    const fs::path a = dir.path / "a", b = dir.path / "b";
    fs::create_directory(a);
    fs::create_directory(b);
    MakeFile(a / "helper", false);  // not executable: passed over
    MakeFile(b / "helper", true);
    MakeFile(a / "other", true);
    fs::create_directory(b / "folder");
    // The leading and the double colon make empty entries, which the search must get past to reach
    // a and b.
    const PathOverride path(":" + a.string() + "::" + b.string());
    EXPECT_EQ(FindProgram("helper"), b / "helper");
    EXPECT_EQ(FindProgram("other"), a / "other");
    // A folder usually has execute bits too, so permission alone would not tell it from a program.
    EXPECT_EQ(FindProgram("folder"), std::nullopt);
    EXPECT_EQ(FindProgram("missing"), std::nullopt);
    EXPECT_EQ(FindProgram(""), std::nullopt);
    // A name with a folder is that file alone.
    EXPECT_EQ(FindProgram((b / "helper").string()), b / "helper");
    EXPECT_EQ(FindProgram((a / "helper").string()), std::nullopt);
}

TEST(Program, StartingSaysWhyAProgramCouldNotStart) {
    std::string error;
    EXPECT_TRUE(StartProgram({"/bin/true", "an argument"}, error));
    EXPECT_FALSE(StartProgram({"/nonexistent/spades-helper"}, error));
    EXPECT_FALSE(error.empty());
    // Cleared so that the last check proves the empty command wrote a message of its own.
    error.clear();
    EXPECT_FALSE(StartProgram({}, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace spades

/*
 * Takes the lock on a data folder from one process and from two, and checks who is refused and
 * when the folder is free again. The lock belongs to the object that Take returns: it moves with
 * that object and ends with it, or with the process that holds it. A refused Take returns nothing
 * and puts the reason in the problem text.
 */
#include "platform/DataDirLock.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/TempDir.h"

namespace spades {
namespace {

using test::TempDir;

TEST(DataDirLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    TempDir dir;
    std::string problem;
    auto first = DataDirLock::Take(dir.path, problem);
    ASSERT_TRUE(first) << problem;
    EXPECT_FALSE(DataDirLock::Take(dir.path, problem));
    EXPECT_NE(problem.find("in use by another Spades program"), std::string::npos) << problem;
    EXPECT_NE(problem.find(dir.path.string()), std::string::npos) << problem;

    DataDirLock moved = std::move(*first);
    first.reset();  // the moved-from lock releases nothing
    // Still refused: destroying the emptied optional must not release the lock that now belongs to
    // moved.
    EXPECT_FALSE(DataDirLock::Take(dir.path, problem));
    { DataDirLock gone = std::move(moved); }
    EXPECT_TRUE(DataDirLock::Take(dir.path, problem));
}

TEST(DataDirLock, AKilledHolderReleasesTheFolder) {
    TempDir dir;
    // The child reports through this pipe once it has tried to take the lock, so the parent does
    // not depend on timing.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string problem;
        auto lock = DataDirLock::Take(dir.path, problem);
        const char held = lock ? 'y' : 'n';
        // The child leaves through _exit, which skips destructors and the test framework's own
        // ending; both belong to the parent, as does the temporary folder.
        if (::write(ready[1], &held, 1) != 1) ::_exit(3);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char held = 0;
    // Blocks until the child has answered. As the parent closed its own writing end, a child that
    // dies early gives 0 bytes here instead of a wait without end.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(held, 'y');
    std::string problem;
    EXPECT_FALSE(DataDirLock::Take(dir.path, problem));
    ::kill(child, SIGKILL);
    // kill only sends the signal. Once waitpid returns, the child has ended and its files are
    // closed, so the next Take cannot come too early.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    EXPECT_TRUE(DataDirLock::Take(dir.path, problem)) << problem;
}

TEST(DataDirLock, AFolderThatIsNotThereIsSaidSo) {
    TempDir dir;
    std::string problem;
    EXPECT_FALSE(DataDirLock::Take(dir.path / "missing", problem));
    EXPECT_NE(problem.find("cannot lock"), std::string::npos) << problem;
}

}  // namespace
}  // namespace spades

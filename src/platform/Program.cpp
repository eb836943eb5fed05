/*
 * Looks up helper programs on disk and launches them from an argument list. A lookup returns a
 * path or nothing; a launch copies its arguments, spawns the child and hands the pid to a
 * background thread. The two are independent: a launch leaves its own PATH search to posix_spawnp.
 */
#include "platform/Program.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace spades {

namespace {
// The regular-file test is needed because folders can pass X_OK too; with `ec`, a failed lookup
// gives false instead of an exception.
bool IsExecutableFile(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}
}  // namespace

std::optional<std::filesystem::path> FindProgram(std::string_view name) {
    if (name.empty()) return std::nullopt;
    if (name.find('/') != std::string_view::npos) {
        const std::filesystem::path file(name);
        if (IsExecutableFile(file)) return file;
        return std::nullopt;
    }
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? "" : folders.substr(colon + 1);
        // An empty entry is the working folder; a helper is never taken from there.
        if (folder.empty()) continue;
        std::filesystem::path file = std::filesystem::path(folder) / name;
        if (IsExecutableFile(file)) return file;
    }
    return std::nullopt;
}

bool StartProgram(const std::vector<std::string>& argv, std::string& error) {
    if (argv.empty()) {
        error = "no program named";
        return false;
    }
    std::vector<std::string> args = argv;
    // These point into the strings of `args`, so `args` must stay unchanged until the spawn call
    // returns.
    std::vector<char*> pointers;
    for (std::string& a : args)
        pointers.push_back(a.data());
    pointers.push_back(nullptr);
    pid_t pid = 0;
    const int failed =
        ::posix_spawnp(&pid, args[0].c_str(), nullptr, nullptr, pointers.data(), environ);
    // posix_spawnp returns the error number itself, so errno is not read.
    if (failed != 0) {
        error = std::strerror(failed);
        return false;
    }
    // Only this child is waited for, so other waits of the process are not disturbed.
    std::thread([pid] {
        int status = 0;
        // A signal can end the wait early with EINTR; the wait is then repeated.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace spades

/*
 * Finds the data folder and reads, replaces, extends or sets aside text files. A replacement is
 * written to a temporary beside the target, synced and renamed over it, so a crash leaves the old
 * content or the new; PrepareDataDir later removes temporaries whose writer has died. One size
 * limit holds for reading and for both ways of writing. The two writers log a failure and return
 * false, while the other public functions hand the reason back to their caller.
 */
#include "platform/Storage.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <spdlog/spdlog.h>

namespace spades {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        // One call may take only part of the text, so the loop goes on with what is left; a call
        // interrupted by a signal is simply repeated. On failure errno is left for the caller to
        // report.
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool SyncFolder(const fs::path& file) {
    // A rename or a new file is an entry in its folder, and only syncing the folder makes that
    // entry durable. A bare file name has no parent path and means the current folder.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A temporary is named ".<target>.tmp.<writer's pid>.<count>".
constexpr std::string_view kTemporaryMark = ".tmp.";

// Unique within the process and across processes, so two writers never share a temporary.
fs::path TemporaryFor(const fs::path& file) {
    static std::atomic<unsigned> counter{0};
    std::string name = file.filename().string();
    name.insert(0, 1, '.');
    name += kTemporaryMark;
    name += std::to_string(::getpid());
    name += '.';
    name += std::to_string(++counter);
    // The temporary sits in the target's own folder because a rename can't cross file systems.
    return file.parent_path() / name;
}

// A temporary whose writer is gone was left by a crash mid-write; the target it was meant for
// still holds the previous content, so the temporary is only wasted space.
bool IsStaleTemporary(const fs::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    // The last mark is the one that counts, since the target's own name may contain the same text.
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (name.empty() || name[0] != '.' || mark == std::string::npos) return false;
    char* end = nullptr;
    const long pid = std::strtol(name.c_str() + mark + kTemporaryMark.size(), &end, 10);
    // With no digits after the mark, strtol gives 0 and the file is left alone. This process's own
    // temporaries may still be in use.
    if (pid <= 0 || *end != '.' || pid == ::getpid()) return false;
    std::error_code ec;
    if (!entry.is_regular_file(ec)) return false;
    // Signal 0 sends nothing and only asks whether the process exists. Just ESRCH means it is
    // gone; a refusal for lack of permission means it lives under another user, and its file must
    // stay.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void SweepStaleTemporaries(const fs::path& dir) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
        if (!IsStaleTemporary(entry)) continue;
        if (fs::remove(entry.path(), ec))
            spdlog::info("removed {} left by an interrupted save", entry.path().string());
    }
}

}  // namespace

std::optional<fs::path> DefaultDataDir(std::string_view folder) {
    // A relative XDG_DATA_HOME is ignored like an empty one, and the folder under HOME is used
    // instead.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / folder;
    if (const char* home = std::getenv("HOME"); home && *home && fs::path(home).is_absolute())
        return fs::path(home) / ".local" / "share" / folder;
    return std::nullopt;
}

std::optional<fs::path> ResolveDataDir(const fs::path& requested, std::string& problem) {
    const std::optional<fs::path> dir = requested.empty() ? DefaultDataDir() : requested;
    if (!dir) {
        problem = "no data folder: HOME is not set; pass --data-dir";
        return std::nullopt;
    }
    std::error_code ec;
    // Made absolute, the path keeps its meaning if the working directory changes later.
    fs::path absolute = fs::absolute(*dir, ec);
    if (ec) {
        problem = "data folder '" + dir->string() + "': " + ec.message();
        return std::nullopt;
    }
    return absolute;
}

std::optional<fs::path> PrepareDataDir(const fs::path& requested, std::string& problem) {
    std::optional<fs::path> dir = ResolveDataDir(requested, problem);
    if (!dir) return std::nullopt;
    std::error_code ec;
    fs::create_directories(*dir, ec);
    // A folder that already exists is no error for create_directories; the second test catches a
    // path that names something else.
    if (ec || !fs::is_directory(*dir, ec)) {
        problem = "data folder '" + dir->string() +
                  "' cannot be used: " + (ec ? ec.message() : "not a folder");
        return std::nullopt;
    }
    SweepStaleTemporaries(*dir);
    return dir;
}

ReadResult ReadTextFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file gets its own status so that a caller can tell it from one that exists but
        // can't be read.
        if (errno == ENOENT) return {ReadStatus::Missing, {}, {}};
        return {ReadStatus::Failed, {}, ErrnoText(errno)};
    }
    ReadResult result{ReadStatus::Ok, {}, {}};
    struct stat info {};
    // The open descriptor is examined, not the path, so the checks hold for the very file read
    // below even if the name is replaced meanwhile. A folder can also be opened for reading and is
    // turned away here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result = {ReadStatus::Failed, {}, "not a regular file"};
    } else if (static_cast<std::uintmax_t>(info.st_size) > kMaxTextFileBytes) {
        result = {ReadStatus::Failed, {}, "larger than any file the game writes"};
    } else {
        result.text.resize(static_cast<std::size_t>(info.st_size));
        std::size_t filled = 0;
        while (true) {
            // The size may change under us; read until end of file, within the limit.
            if (filled == result.text.size()) result.text.resize(filled + 4096);
            // The buffer is never full at this point, as a read into zero bytes would return 0 and
            // look like the end of the file. For 100 bytes, the first read fills the buffer, it
            // grows to 4196, the next read returns 0 and the text is cut back to 100.
            const ssize_t n = ::read(fd, result.text.data() + filled, result.text.size() - filled);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result = {ReadStatus::Failed, {}, ErrnoText(errno)};
                break;
            }
            if (n == 0) {
                result.text.resize(filled);
                break;
            }
            filled += static_cast<std::size_t>(n);
            if (filled > kMaxTextFileBytes) {
                result = {ReadStatus::Failed, {}, "larger than any file the game writes"};
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

bool WriteTextFileAtomic(const fs::path& file, std::string_view text) {
    if (text.size() > kMaxTextFileBytes) {
        spdlog::error("not writing '{}': {} bytes is over the limit of {}; the old content stays",
                      file.string(), text.size(), kMaxTextFileBytes);
        return false;
    }
    const fs::path temporary = TemporaryFor(file);
    // O_EXCL makes the call fail when the name already exists instead of writing into that file;
    // mode 0600 keeps the content to the owner.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        spdlog::error("cannot write '{}': {}", file.string(), ErrnoText(errno));
        return false;
    }
    // The data must be on disk before the rename, or a power loss could leave the new name on
    // incomplete content.
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    const int writeError = errno;
    // The close stands first in the condition so that it also happens after a failed write. It may
    // change errno, which is why the write's error was saved before it.
    if (::close(fd) != 0 || !written) {
        spdlog::error("cannot write '{}': {}", file.string(),
                      ErrnoText(written ? errno : writeError));
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename swaps the content in one step: another reader opens either the whole old file or
    // the whole new one.
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        spdlog::error("cannot replace '{}': {}", file.string(), ErrnoText(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    // The new content is in place; without this sync a power loss could still bring back the
    // old name, which is safe, so a failure here is only worth a log line.
    if (!SyncFolder(file))
        spdlog::warn("cannot sync folder of '{}': {}", file.string(), ErrnoText(errno));
    return true;
}

bool AppendTextFile(const fs::path& file, std::string_view text) {
    // Reading is needed too, for the look at the last byte below; O_APPEND puts each write at the
    // end of the file.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        spdlog::error("cannot add to '{}': {}", file.string(), ErrnoText(errno));
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    std::string problem = ok ? "" : ErrnoText(errno);
    // The extra 1 leaves room for the newline that may have to go in first.
    if (ok && size + text.size() + 1 > kMaxTextFileBytes) {
        ok = false;
        problem = "it would pass the size limit";
    }
    if (ok && size > 0) {
        char last = '\n';
        // An append cut short may have left a last line without its end. Adding "c" to a file that
        // holds "a", a newline and "b" first closes the line, so "b" and "c" don't run together.
        ok = ::pread(fd, &last, 1, info.st_size - 1) == 1 && (last == '\n' || WriteAll(fd, "\n"));
        if (!ok) problem = ErrnoText(errno);
    }
    if (ok) {
        ok = WriteAll(fd, text) && ::fdatasync(fd) == 0;
        if (!ok) problem = ErrnoText(errno);
    }
    ::close(fd);
    if (!ok) {
        spdlog::error("cannot add to '{}': {}", file.string(), problem);
        return false;
    }
    // A new file's name must survive a power loss too.
    if (size == 0 && !SyncFolder(file))
        spdlog::warn("cannot sync folder of '{}': {}", file.string(), ErrnoText(errno));
    return true;
}

std::optional<fs::path> MoveAside(const fs::path& file, std::string_view kind, DateTime now,
                                  std::string& error) {
    std::string stamp = FormatDateTime(now);
    // Spaces and colons are awkward in file names, so a time of 10:20:30 is written 10-20-30.
    std::replace(stamp.begin(), stamp.end(), ' ', 'T');
    std::replace(stamp.begin(), stamp.end(), ':', '-');
    const std::string base = file.string() + "." + std::string(kind) + "-" + stamp;
    fs::path aside = base;
    std::error_code ec;
    // A rename would silently replace an existing file, so -2, -3 and so on are tried until a name
    // is free. If the check itself fails, exists returns false, the loop ends and the rename
    // decides.
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = base + "-" + std::to_string(n);
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    return aside;
}

}  // namespace spades

/*
 * Holds an exclusive flock on a file in the data folder for as long as a DataDirLock object owns
 * the descriptor. Take opens the file, creating it if needed, and hands the descriptor to the
 * object it returns; a move passes it on and leaves -1 behind, so it is closed once. The file
 * stays on disk afterwards: the lock on it counts, not its presence.
 */
#include "platform/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace spades {

std::optional<DataDirLock> DataDirLock::Take(const std::filesystem::path& dir,
                                             std::string& problem) {
    const std::filesystem::path file = dir / kLockFileName;
    // O_CLOEXEC keeps a program started through exec from inheriting the descriptor, and the lock
    // with it.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        problem = "cannot lock the data folder '" + dir.string() +
                  "': " + std::generic_category().message(errno);
        return std::nullopt;
    }
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Saved first, since close may change errno.
        const int error = errno;
        ::close(fd);
        problem = error == EWOULDBLOCK ? "the data folder '" + dir.string() +
                                             "' is in use by another Spades program (the game or "
                                             "spades-profile); close it first"
                                       : "cannot lock the data folder '" + dir.string() +
                                             "': " + std::generic_category().message(error);
        return std::nullopt;
    }
    return DataDirLock(fd);
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

DataDirLock::~DataDirLock() {
    // Closing the only descriptor releases the lock.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace spades

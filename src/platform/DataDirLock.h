#pragma once
// One program at a time on a data folder. The game and spades-profile each take the lock
// before they read the profile; a second one is refused instead of saving over the first
// one's changes. The lock is an flock on a file in the folder, so the system releases it
// when the holder dies, however it dies.
#include <filesystem>
#include <optional>
#include <string>

namespace spades {

inline constexpr const char* kLockFileName = "spades.lock";

class DataDirLock {
  public:
    // nullopt, with a line for the player in `problem`, when another program holds the
    // folder or the lock file cannot be made.
    static std::optional<DataDirLock> Take(const std::filesystem::path& dir, std::string& problem);

    DataDirLock(DataDirLock&& other) noexcept;
    DataDirLock& operator=(DataDirLock&& other) noexcept;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    ~DataDirLock();

  private:
    explicit DataDirLock(int fd) : fd_(fd) {}

    int fd_ = -1;
};

}  // namespace spades

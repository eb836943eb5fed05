#pragma once
// The file store's objects as files of one folder, for the local cloud and the cloud server's
// SQLite store: an object's name is its path below the folder (the parts before the last '/'
// are folders, made when missing), each write replaces the whole file atomically, and a name
// that would lead out of the folder (through a link inside it) is refused with one log line.
// Names come checked (platform/services/FileStore.h).
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Storage.h"
#include "platform/services/ServiceResult.h"

namespace spades {

class ObjectFolder {
  public:
    explicit ObjectFolder(std::filesystem::path dir) : dir_(std::move(dir)) {}

    ServiceResult Put(const std::string& name, std::string_view bytes) const;
    // Missing when there is no object of that name.
    ReadResult Read(const std::string& name) const;
    // Missing when there is no object of that name (then error is empty).
    ServiceResult Remove(const std::string& name, bool& missing) const;

    const std::filesystem::path& Dir() const { return dir_; }

  private:
    bool File(const std::string& name, std::filesystem::path& file) const;

    std::filesystem::path dir_;
};

}  // namespace spades

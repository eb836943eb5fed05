#pragma once
// The file store a player has until an online one exists: objects in memory for the life of
// the process. A download writes the object's bytes to the local file at once (replacing it
// whole, as every save is written) and answers through the reply queue.
#include <map>
#include <string>

#include "platform/services/FileStore.h"

namespace spades {

class MemoryFileStore final : public FileStore {
  public:
    explicit MemoryFileStore(ReplyQueue& replies) : FileStore(replies) {}

    const std::map<std::string, std::string>& Objects() const { return objects_; }

  private:
    void DoUpload(const std::string& name, std::string bytes, FileReply done) override;
    void DoDownload(const std::string& name, const std::filesystem::path& localFile,
                    FileReply done) override;
    void DoDelete(const std::string& name, FileReply done) override;

    std::map<std::string, std::string> objects_;
};

}  // namespace spades

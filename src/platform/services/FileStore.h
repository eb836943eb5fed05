#pragma once
// The hosted file store: named objects of bytes ("ID123456789.json" holds a player's Base64
// save text). Objects are uploaded, downloaded into a local file and deleted; every answer
// arrives later through the reply queue. A name is 1 to 1024 bytes of printable characters
// in parts split by '/', none of them empty, "." or ".."; a request with any other name is
// answered Failed.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/ReplyQueue.h"
#include "platform/services/ServiceResult.h"

namespace spades {

bool IsFileStoreName(std::string_view name);

// The largest object the store takes: the Base64 save of a profile a cloud write takes.
inline constexpr std::size_t kMaxFileStoreBytes = std::size_t{24} << 20;

using FileReply = std::function<void(const ServiceResult&)>;

class FileStore {
  public:
    virtual ~FileStore() = default;
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    void Upload(std::string_view name, std::string bytes, FileReply done);
    // A missing object is answered Failed and leaves the local file as it was.
    void Download(std::string_view name, std::filesystem::path localFile, FileReply done);
    void Delete(std::string_view name, FileReply done);

  protected:
    explicit FileStore(ReplyQueue& replies) : replies_(replies) {}

    // Called with checked names; each answers through replies_.
    virtual void DoUpload(const std::string& name, std::string bytes, FileReply done) = 0;
    virtual void DoDownload(const std::string& name, const std::filesystem::path& localFile,
                            FileReply done) = 0;
    virtual void DoDelete(const std::string& name, FileReply done) = 0;

    ReplyQueue& replies_;

  private:
    bool Admit(std::string_view op, std::string_view name, FileReply& done);
};

}  // namespace spades

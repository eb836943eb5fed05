#include "platform/services/FileStore.h"

#include <utility>

namespace spades {

bool IsFileStoreName(std::string_view name) {
    if (name.empty() || name.size() > 1024) return false;
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    std::size_t at = 0;
    while (at <= name.size()) {
        const std::size_t slash = std::min(name.find('/', at), name.size());
        const std::string_view part = name.substr(at, slash - at);
        if (part.empty() || part == "." || part == "..") return false;
        at = slash + 1;
    }
    return true;
}

void FileStore::Upload(std::string_view name, std::string bytes, FileReply done) {
    if (!IsFileStoreName(name))
        return replies_.Answer(std::move(done), ServiceResult::Failure("bad name"));
    DoUpload(std::string(name), std::move(bytes), std::move(done));
}

void FileStore::Download(std::string_view name, std::filesystem::path localFile, FileReply done) {
    if (!IsFileStoreName(name))
        return replies_.Answer(std::move(done), ServiceResult::Failure("bad name"));
    DoDownload(std::string(name), localFile, std::move(done));
}

void FileStore::Delete(std::string_view name, FileReply done) {
    if (!IsFileStoreName(name))
        return replies_.Answer(std::move(done), ServiceResult::Failure("bad name"));
    DoDelete(std::string(name), std::move(done));
}

}  // namespace spades

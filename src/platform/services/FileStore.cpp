/*
 * Screens requests before a store backend runs them: the name first, then an upload's size. A
 * refusal is logged and answered through the queue, and the matching Do... method is not called.
 */
#include "platform/services/FileStore.h"

#include <utility>

#include <spdlog/spdlog.h>

namespace spades {

bool IsFileStoreName(std::string_view name) {
    if (name.empty() || name.size() > 1024) return false;
    // The cast keeps UTF-8 bytes, negative in a signed char, from counting as control characters.
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    std::size_t at = 0;
    // The <= allows one more pass after a trailing slash, so "a/" fails on its empty last part,
    // just as "/a" and "a//b" do.
    while (at <= name.size()) {
        const std::size_t slash = std::min(name.find('/', at), name.size());
        const std::string_view part = name.substr(at, slash - at);
        if (part.empty() || part == "." || part == "..") return false;
        at = slash + 1;
    }
    return true;
}

// The callback comes by reference and is moved from only on refusal, so after true the caller can
// still pass it on.
bool FileStore::Admit(std::string_view op, std::string_view name, FileReply& done) {
    if (IsFileStoreName(name)) return true;
    // A name that could leave the store's folder, or no name at all.
    spdlog::warn("file store {} of '{}' refused: not a name of the store", op, name);
    replies_.Answer(std::move(done), ServiceResult::Failure("bad name"));
    return false;
}

void FileStore::Upload(std::string_view name, std::string bytes, FileReply done) {
    if (!Admit("upload", name, done)) return;
    // Exactly 25,165,824 bytes still passes.
    if (bytes.size() > kMaxFileStoreBytes) {
        spdlog::warn("file store upload of '{}' refused: {} bytes is more than an object holds",
                     name, bytes.size());
        return replies_.Answer(std::move(done), ServiceResult::Failure("too large"));
    }
    DoUpload(std::string(name), std::move(bytes), std::move(done));
}

void FileStore::Download(std::string_view name, std::filesystem::path localFile, FileReply done) {
    if (!Admit("download", name, done)) return;
    DoDownload(std::string(name), localFile, std::move(done));
}

void FileStore::Delete(std::string_view name, FileReply done) {
    if (!Admit("delete", name, done)) return;
    DoDelete(std::string(name), std::move(done));
}

}  // namespace spades

/*
 * Uploaded objects live as byte strings in one map keyed by name; each request works on that map
 * at once, and only its outcome travels through the reply queue.
 */
#include "platform/services/MemoryFileStore.h"

#include <utility>

#include "platform/Storage.h"

namespace spades {

void MemoryFileStore::DoUpload(const std::string& name, std::string bytes, FileReply done) {
    // An upload under a name already in the map replaces the earlier bytes.
    objects_[name] = std::move(bytes);
    replies_.Answer(std::move(done), ServiceResult::Done());
}

void MemoryFileStore::DoDownload(const std::string& name, const std::filesystem::path& localFile,
                                 FileReply done) {
    const auto it = objects_.find(name);
    if (it == objects_.end())
        return replies_.Answer(std::move(done), ServiceResult::Failure("no object named " + name));
    if (!WriteTextFileAtomic(localFile, it->second))
        return replies_.Answer(std::move(done),
                               ServiceResult::Failure("could not write " + localFile.string()));
    replies_.Answer(std::move(done), ServiceResult::Done());
}

void MemoryFileStore::DoDelete(const std::string& name, FileReply done) {
    // erase returns the number of entries removed, 0 or 1 for a map, so the lookup and the removal
    // are one step.
    if (objects_.erase(name) == 0)
        return replies_.Answer(std::move(done), ServiceResult::Failure("no object named " + name));
    replies_.Answer(std::move(done), ServiceResult::Done());
}

}  // namespace spades

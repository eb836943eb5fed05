/*
 * Maps object names to files under one folder for writing, reading and removing. Each operation
 * first passes its name through File, which resolves links and refuses a path outside the folder,
 * before it touches the object.
 */
#include "platform/cloud/ObjectFolder.h"

#include <spdlog/spdlog.h>

namespace spades {

namespace fs = std::filesystem;

namespace {
constexpr const char* kLeadsOut = "the name leads out of the store";
}

// The weak form of canonical accepts parts that do not exist yet, so a new object passes. If "a"
// links to a folder beside the root, "a/b" resolves to a path starting with ".." relative to the
// root and is refused.
bool ObjectFolder::File(const std::string& name, fs::path& file) const {
    file = dir_ / name;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(dir_, ec);
    const fs::path real = ec ? fs::path() : fs::weakly_canonical(file, ec);
    const fs::path inside = real.lexically_relative(root);
    if (ec || inside.empty() || *inside.begin() == "..") {
        spdlog::warn("file store object '{}' refused: it leads out of '{}'", name, dir_.string());
        return false;
    }
    return true;
}

ServiceResult ObjectFolder::Put(const std::string& name, std::string_view bytes) const {
    fs::path file;
    if (!File(name, file)) return ServiceResult::Failure(kLeadsOut);
    std::error_code ec;
    // The error is not looked at: without the folder the write below fails and reports it.
    fs::create_directories(file.parent_path(), ec);
    if (!WriteTextFileAtomic(file, bytes))
        return ServiceResult::Failure("could not write " + file.string());
    return ServiceResult::Done();
}

ReadResult ObjectFolder::Read(const std::string& name) const {
    fs::path file;
    if (!File(name, file)) return {ReadStatus::Failed, {}, kLeadsOut};
    return ReadTextFile(file);
}

ServiceResult ObjectFolder::Remove(const std::string& name, bool& missing) const {
    missing = false;
    fs::path file;
    if (!File(name, file)) return ServiceResult::Failure(kLeadsOut);
    std::error_code ec;
    // A folder is no object: with "a/b" stored, removing "a" counts as missing.
    if (!fs::is_regular_file(file, ec)) {
        missing = true;
        return ServiceResult::Failure("no object named " + name);
    }
    if (!fs::remove(file, ec))
        return ServiceResult::Failure("could not delete " + file.string() + ": " + ec.message());
    return ServiceResult::Done();
}

}  // namespace spades

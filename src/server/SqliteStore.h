#pragma once
// The cloud server's store in SQLite, the local cloud's own layout: the tree in FILE (the
// local cloud's CloudTree, platform/cloud/CloudTree.h), the accounts, sessions and names in
// tables of their own in the same file, the objects in the folder "files" beside it. So a
// server can serve a machine's local cloud folder, and several servers on one machine can
// share one file (WAL: one writer at a time, readers alongside).
#include <filesystem>
#include <memory>
#include <string>

#include "server/CloudStore.h"

namespace spades {

std::unique_ptr<CloudStore> OpenSqliteStore(const std::filesystem::path& file, int connections,
                                            std::string& problem);

}  // namespace spades

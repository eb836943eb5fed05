/*
 * Picks the back end of a cloud server from the prefix of its spec and opens it; a spec of neither
 * kind gives nullptr and a problem that quotes the spec.
 */
#include "server/CloudStore.h"

#include <filesystem>

#include "server/PostgresStore.h"
#include "server/SqliteStore.h"

namespace spades {

std::unique_ptr<CloudStore> OpenCloudStore(std::string_view spec, int connections,
                                           std::string& problem) {
    constexpr std::string_view kSqlite = "sqlite:";
    if (spec.substr(0, kSqlite.size()) == kSqlite) {
        const std::filesystem::path file(spec.substr(kSqlite.size()));
        // "sqlite:" leaves an empty path and "sqlite:data/" one without a file name; both are
        // refused here.
        if (file.empty() || file.filename().empty()) {
            problem = "sqlite: names no file";
            return nullptr;
        }
        return OpenSqliteStore(std::filesystem::absolute(file), connections, problem);
    }
    if (spec.substr(0, 13) == "postgresql://" || spec.substr(0, 11) == "postgres://")
        return OpenPostgresStore(std::string(spec), connections, problem);
    problem = "'" + std::string(spec) + "' is neither sqlite:FILE nor postgresql://...";
    return nullptr;
}

}  // namespace spades

#pragma once
// The cloud database's JSON tree in one SQLite file, answering at once on the calling thread.
// Every node of the tree is one row keyed by its path (the keys joined by the byte 0x01, which
// no key holds, so a node's subtree is one contiguous range of the key, parents first), with
// its parent's path, its own key, and its value: a kind in the order of values (false, true,
// number, text, object) and the number or text itself. A read of a path is one range of the
// primary key; a write deletes that range and puts the new rows in one transaction; a query
// by value walks the index (parent, kind, value, key) from whichever end it needs, so reading
// the top five of a board costs the same with a hundred members or a million.
//
// Each write is one transaction: a process killed in the middle leaves the old value. The file
// is in WAL mode, so several games on one machine share it, each writer waiting its turn.
// Only checked paths and tree-form values come here (platform/services/CloudDatabase.h); every
// value goes into the SQL as a bound parameter. One instance per thread.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/CloudDatabase.h"

struct sqlite3;
struct sqlite3_stmt;

namespace spades {

class CloudTree {
  public:
    // nullopt, with the reason in `problem`, when the file cannot be opened as a tree.
    static std::unique_ptr<CloudTree> Open(const std::filesystem::path& file, std::string& problem);
    ~CloudTree();
    CloudTree(const CloudTree&) = delete;
    CloudTree& operator=(const CloudTree&) = delete;

    CloudSnapshot Get(const CloudPath& path);
    CloudSnapshot Query(const CloudPath& path, const CloudQuery& query);
    ServiceResult Set(const CloudPath& path, const Json& value);
    ServiceResult Delete(const CloudPath& path);
    // Writes every member of `tree` under the root, in one transaction, when this file has
    // never been seeded: true when it was seeded now. The moment is kept with the mark.
    std::optional<bool> SeedOnce(const Json& tree, std::string_view moment, std::string& problem);
    // The moment the file was seeded, empty when it never was.
    std::string SeededAt();

  private:
    struct Statement;
    explicit CloudTree(sqlite3* db);
    bool Prepare(std::string& problem);
    ServiceResult Failure(std::string_view what) const;
    bool Exec(const char* sql);
    // Runs `write` inside one transaction; rolled back unless it returns true.
    template <class Write>
    ServiceResult InTransaction(Write&& write);
    bool DeleteSubtree(const std::string& key);
    bool InsertValue(const std::string& parent, const std::string& key, const std::string& path,
                     const Json& value);
    bool MakeParents(const CloudPath& path);
    bool PruneEmptyParents(const CloudPath& path);
    std::optional<Json> ReadSubtree(const std::string& key);

    sqlite3* db_;
    std::unique_ptr<Statement[]> statements_;
};

}  // namespace spades

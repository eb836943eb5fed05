/*
 * Keeps a JSON tree in a SQLite file, one row per node, with objects as rows of their own and
 * leaves carrying their value. Open prepares the fixed statements once, and the methods borrow
 * them through Use. Reads scan a range of paths and hand the rows to an assembler; Query first
 * picks children through an index and then reads the object ones whole. Set, Delete and SeedOnce
 * work inside InTransaction, which rolls everything back when a step fails. The connection has no
 * mutex of its own, so calls from several threads must not overlap.
 */
#include "platform/cloud/CloudTree.h"
#include "platform/cloud/TreeRows.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <thread>
#include <utility>

namespace spades {

namespace {

using namespace tree_rows;

// Stored by path, so a subtree is read as one range of the table; parent and key are kept beside
// it for the two indexes that list children in order. `val` has no declared type, so SQLite leaves
// integers, reals and text as they were bound.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS node(
    path TEXT NOT NULL PRIMARY KEY,
    parent TEXT NOT NULL,
    key TEXT NOT NULL,
    kind INTEGER NOT NULL,
    val
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS node_by_value ON node(parent, kind, val, key);
CREATE INDEX IF NOT EXISTS node_by_key ON node(parent, key);
CREATE TABLE IF NOT EXISTS meta(name TEXT NOT NULL PRIMARY KEY, value TEXT) WITHOUT ROWID;
)sql";

// Indexes both kSql and the prepared statements, so the order here must match the order of the
// texts.
enum Sql : std::size_t {
    kBegin,
    kCommit,
    kRollback,
    kRange,
    kAll,
    kDeleteRange,
    kDeleteAll,
    // An upsert: a missing node is inserted as an object, a leaf is turned into one, and an object
    // already there is left alone.
    kMakeParent,
    kInsert,
    kPrune,
    // (kind, val) compares the kind first: a start value leaves out the rows of lower kinds
    // whatever they hold, and weighs `val` only within its own kind.
    kByValueUp,
    kByValueDown,
    kByKeyUp,
    kByKeyDown,
    kSeeded,
    kMarkSeeded,
    kSqlCount
};

// A query's start is a row value: (kind, val) at or after it. Kind 0 is before every row.
constexpr std::array<const char*, kSqlCount> kSql = {
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "SELECT path, kind, val FROM node WHERE path >= ?1 AND path < ?2 ORDER BY path",
    "SELECT path, kind, val FROM node ORDER BY path",
    "DELETE FROM node WHERE path >= ?1 AND path < ?2",
    "DELETE FROM node",
    "INSERT INTO node(path, parent, key, kind, val) VALUES (?1, ?2, ?3, 5, 0) "
    "ON CONFLICT(path) DO UPDATE SET kind = 5, val = 0 WHERE kind <> 5",
    "INSERT INTO node(path, parent, key, kind, val) VALUES (?1, ?2, ?3, ?4, ?5)",
    "DELETE FROM node WHERE path = ?1 AND kind = 5 "
    "AND NOT EXISTS (SELECT 1 FROM node WHERE parent = ?1)",
    "SELECT key, kind, val FROM node WHERE parent = ?1 AND (kind, val) >= (?2, ?3) "
    "ORDER BY kind, val, key LIMIT ?4",
    "SELECT key, kind, val FROM node WHERE parent = ?1 AND (kind, val) >= (?2, ?3) "
    "ORDER BY kind DESC, val DESC, key DESC LIMIT ?4",
    "SELECT key, kind, val FROM node WHERE parent = ?1 AND key >= ?2 ORDER BY key LIMIT ?3",
    "SELECT key, kind, val FROM node WHERE parent = ?1 AND key >= ?2 "
    "ORDER BY key DESC LIMIT ?3",
    "SELECT value FROM meta WHERE name = 'seeded'",
    "INSERT INTO meta(name, value) VALUES ('seeded', ?1)",
};

}  // namespace

// One cached statement.
struct CloudTree::Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

namespace {

// A statement for one use: reset with its bindings cleared when the use ends, so no finished
// read keeps the file's snapshot.
class Use {
  public:
    explicit Use(sqlite3_stmt* s) : s_(s) {}
    ~Use() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    operator sqlite3_stmt*() const { return s_; }

  private:
    sqlite3_stmt* s_;
};

}  // namespace

namespace {

// SQLITE_STATIC makes no copy: the text must outlive the statement's use, which is why callers
// declare their strings before the Use.
void BindText(sqlite3_stmt* s, int at, std::string_view text) {
    sqlite3_bind_text(s, at, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// SQLite integers are signed with 64 bits, so an unsigned value from 9223372036854775808 up is
// bound as a double and may lose its low digits. Booleans and objects get a plain 0, as the kind
// column already tells them apart.
void BindValue(sqlite3_stmt* s, int at, const Json& v) {
    if (v.is_number_unsigned() &&
        v.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        sqlite3_bind_double(s, at, v.get<double>());
    else if (v.is_number_integer())
        sqlite3_bind_int64(s, at, v.get<std::int64_t>());
    else if (v.is_number_float())
        sqlite3_bind_double(s, at, v.get<double>());
    else if (v.is_string())
        BindText(s, at, v.get_ref<const std::string&>());
    else
        sqlite3_bind_int(s, at, 0);
}

// The length is asked for after the text, since fetching the text may convert the value. The copy
// is taken at once because SQLite's pointer does not outlast the next step.
std::string ColumnText(sqlite3_stmt* s, int at) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, at));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, at)))
                : std::string();
}

// The value of a leaf row; an object row reads as an empty object, filled by the caller.
Json ColumnValue(sqlite3_stmt* s, int kindAt) {
    switch (sqlite3_column_int(s, kindAt)) {
        case kFalse:
            return false;
        case kTrue:
            return true;
        case kNumber:
            if (sqlite3_column_type(s, kindAt + 1) == SQLITE_INTEGER)
                return sqlite3_column_int64(s, kindAt + 1);
            return sqlite3_column_double(s, kindAt + 1);
        case kText:
            return ColumnText(s, kindAt + 1);
        default:
            return Json::object();
    }
}

}  // namespace

std::unique_ptr<CloudTree> CloudTree::Open(const std::filesystem::path& file,
                                           std::string& problem) {
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        problem = "cannot open '" + file.string() +
                  "': " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<CloudTree> tree(new CloudTree(db));
    if (!tree->Prepare(problem)) {
        problem = "'" + file.string() + "' is no cloud database: " + problem;
        return nullptr;
    }
    return tree;
}

CloudTree::CloudTree(sqlite3* db) : db_(db), statements_(new Statement[kSqlCount]) {}

CloudTree::~CloudTree() {
    statements_.reset();  // finalized before the connection closes
    sqlite3_close(db_);
}

bool CloudTree::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool CloudTree::Prepare(std::string& problem) {
    // Another game writing the file makes this one wait its turn, up to a few seconds.
    sqlite3_busy_timeout(db_, 5000);
    // WAL with NORMAL syncing: a commit is atomic against a crash of the process; a power cut
    // may take back the last commits but never tears one.
    // Two games opening a new file at once: changing its journal takes the file alone, and
    // the loser is told it is busy without waiting, so it tries again.
    for (int attempt = 0;; ++attempt) {
        if (Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=NORMAL") && Exec(kSchema))
            break;
        const int rc = sqlite3_errcode(db_);
        // Only a busy or locked file is worth another try. Attempts run from 0 to 100, so the
        // pauses add up to at most 100 x 20 ms = 2 seconds, besides the waits of the busy timeout.
        if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || attempt == 100) {
            problem = sqlite3_errmsg(db_);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (std::size_t i = 0; i < kSqlCount; ++i)
        if (sqlite3_prepare_v3(db_, kSql[i], -1, SQLITE_PREPARE_PERSISTENT, &statements_[i].s,
                               nullptr) != SQLITE_OK) {
            problem = sqlite3_errmsg(db_);
            return false;
        }
    return true;
}

// Takes the connection's latest error, so it has to be called before a further SQLite call
// replaces it.
ServiceResult CloudTree::Failure(std::string_view what) const {
    return ServiceResult::Failure(std::string(what) + ": " + sqlite3_errmsg(db_));
}

// `write` returns false to undo everything it did. BEGIN IMMEDIATE takes the write lock up front,
// so waiting for another writer happens here and not between the steps of `write`.
template <class Write>
ServiceResult CloudTree::InTransaction(Write&& write) {
    if (sqlite3_step(Use(statements_[kBegin].s)) != SQLITE_DONE)
        return Failure("the cloud database is busy");
    if (!write()) {
        // Built before the rollback, whose own outcome would replace the error message.
        ServiceResult failed = Failure("the write was not carried out");
        sqlite3_step(Use(statements_[kRollback].s));
        return failed;
    }
    if (sqlite3_step(Use(statements_[kCommit].s)) != SQLITE_DONE) {
        ServiceResult failed = Failure("the write was not committed");
        sqlite3_step(Use(statements_[kRollback].s));
        return failed;
    }
    return ServiceResult::Done();
}

// The root has no row of its own, so an empty key reads the whole table. Path order brings a node
// before those under it, and the assembler is fed in that order. An error partway gives nullopt,
// not the part read so far.
std::optional<Json> CloudTree::ReadSubtree(const std::string& key) {
    const std::string past = key + kPast;
    Use s(statements_[key.empty() ? kAll : kRange].s);
    if (!key.empty()) {
        BindText(s, 1, key);
        BindText(s, 2, past);
    }
    TreeAssembler tree(key.empty());
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        tree.Add(ColumnText(s, 0), ColumnValue(s, 1));
    if (rc != SQLITE_DONE) return std::nullopt;
    return tree.Take();
}

CloudSnapshot CloudTree::Get(const CloudPath& path) {
    CloudSnapshot out;
    auto value = ReadSubtree(StoredPath(path, path.size()));
    if (!value) {
        static_cast<ServiceResult&>(out) = Failure("the cloud database could not be read");
        return out;
    }
    out.status = ServiceStatus::Ok;
    out.value = std::move(*value);
    return out;
}

// Lists the children with one statement and reads each object child with another, outside any
// transaction, so a child may change in between. When ordering by key, `startAt` must hold a
// string.
CloudSnapshot CloudTree::Query(const CloudPath& path, const CloudQuery& query) {
    CloudSnapshot out;
    const std::string parent = StoredPath(path, path.size());
    // The last n come from the far end downwards, then turn round.
    const bool fromTheTop = query.limitToLast.has_value();
    const Sql sql = query.orderByValue ? (fromTheTop ? kByValueDown : kByValueUp)
                                       : (fromTheTop ? kByKeyDown : kByKeyUp);
    // Bound without a copy, so it lives as long as the statement's use.
    const std::string startKey =
        !query.orderByValue && query.startAt ? query.startAt->get<std::string>() : std::string();
    Use s(statements_[sql].s);
    int limitAt = 3;
    if (query.orderByValue) {
        if (query.startAt && !query.startAt->is_null()) {
            sqlite3_bind_int(s, 2, KindOf(*query.startAt));
            BindValue(s, 3, *query.startAt);
        } else {
            sqlite3_bind_int(s, 2, 0);
            sqlite3_bind_int(s, 3, 0);
        }
        limitAt = 4;
    } else {
        BindText(s, 2, startKey);
    }
    BindText(s, 1, parent);
    // A negative LIMIT means no limit in SQLite. The by-value queries take two start parameters,
    // so their limit is the fourth.
    sqlite3_bind_int(s, limitAt, query.limitToLast.value_or(-1));

    struct Row {
        std::string key;
        Json value;
    };
    std::vector<Row> rows;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        rows.push_back({ColumnText(s, 0), ColumnValue(s, 1)});
    if (rc != SQLITE_DONE) {
        static_cast<ServiceResult&>(out) = Failure("the cloud database could not be queried");
        return out;
    }
    // With children a to e and a limit of 2, the rows arrive as e, d and become d, e.
    if (fromTheTop) std::reverse(rows.begin(), rows.end());
    out.status = ServiceStatus::Ok;
    for (Row& row : rows) {
        if (row.value.is_object()) {
            auto subtree = ReadSubtree(Child(parent, row.key));
            if (!subtree) {
                static_cast<ServiceResult&>(out) = Failure("the cloud database could not be read");
                out.value = Json();
                return out;
            }
            row.value = std::move(*subtree);
            if (row.value.is_null()) continue;  // removed by another writer meanwhile
        }
        // Made only for the first child kept, so a query that matches nothing leaves a null value.
        if (out.value.is_null()) out.value = Json::object();
        AppendNewMember(out.value, std::move(row.key), std::move(row.value));
    }
    return out;
}

// True also when nothing was there to delete. An empty key clears the nodes but not `meta`, so the
// seeded mark outlives it.
bool CloudTree::DeleteSubtree(const std::string& key) {
    if (key.empty()) return sqlite3_step(Use(statements_[kDeleteAll].s)) == SQLITE_DONE;
    const std::string past = key + kPast;
    Use s(statements_[kDeleteRange].s);
    BindText(s, 1, key);
    BindText(s, 2, past);
    return sqlite3_step(s) == SQLITE_DONE;
}

// A plain INSERT that fails on a path already present, so callers delete the old subtree first.
bool CloudTree::InsertValue(const std::string& parent, const std::string& key,
                            const std::string& path, const Json& value) {
    {
        // This scope ends before the children are inserted: the recursion uses the same cached
        // statement, which must be reset before it can be bound again.
        Use s(statements_[kInsert].s);
        BindText(s, 1, path);
        BindText(s, 2, parent);
        BindText(s, 3, key);
        sqlite3_bind_int(s, 4, KindOf(value));
        BindValue(s, 5, value);
        if (sqlite3_step(s) != SQLITE_DONE) return false;
    }
    if (!value.is_object()) return true;
    for (const auto& [childKey, child] : value.items())
        if (!InsertValue(path, childKey, Child(path, childKey), child)) return false;
    return true;
}

// For the path a, b, c this writes a and then b under a; the last part is left to InsertValue. A
// path of one part needs no parents.
bool CloudTree::MakeParents(const CloudPath& path) {
    // Every node on the way is an object; a leaf there becomes one.
    for (std::size_t depth = 1; depth < path.size(); ++depth) {
        const std::string at = StoredPath(path, depth);
        const std::string parent = StoredPath(path, depth - 1);
        Use s(statements_[kMakeParent].s);
        BindText(s, 1, at);
        BindText(s, 2, parent);
        BindText(s, 3, path[depth - 1]);
        if (sqlite3_step(s) != SQLITE_DONE) return false;
    }
    return true;
}

// Climbs from the direct parent: with c gone from a, b, c it removes b if that is now empty, then
// a likewise. The path must not be empty, as size() - 1 would wrap round; Delete calls this only
// from two parts up.
bool CloudTree::PruneEmptyParents(const CloudPath& path) {
    for (std::size_t depth = path.size() - 1; depth >= 1; --depth) {
        const std::string at = StoredPath(path, depth);
        Use s(statements_[kPrune].s);
        BindText(s, 1, at);
        if (sqlite3_step(s) != SQLITE_DONE) return false;
        if (sqlite3_changes(db_) == 0) break;  // still has children: so have those above it
    }
    return true;
}

ServiceResult CloudTree::Set(const CloudPath& path, const Json& value) {
    if (path.empty() && !value.is_object())
        return ServiceResult::Failure("the root of the tree holds only objects");
    return InTransaction([&] {
        const std::string key = StoredPath(path, path.size());
        // The old subtree goes first, so the inserts meet no row of the same path; after a later
        // failure the rollback brings it back.
        if (!DeleteSubtree(key) || !MakeParents(path)) return false;
        if (path.empty()) {
            for (const auto& [childKey, child] : value.items())
                if (!InsertValue("", childKey, childKey, child)) return false;
            return true;
        }
        return InsertValue(StoredPath(path, path.size() - 1), path.back(), key, value);
    });
}

ServiceResult CloudTree::Delete(const CloudPath& path) {
    return InTransaction([&] {
        if (!DeleteSubtree(StoredPath(path, path.size()))) return false;
        return path.size() < 2 || PruneEmptyParents(path);
    });
}

std::string CloudTree::SeededAt() {
    Use s(statements_[kSeeded].s);
    return sqlite3_step(s) == SQLITE_ROW ? ColumnText(s, 0) : std::string();
}

// True when this call seeded, false when the mark was already there, nullopt on failure. Only the
// top-level keys named in `tree` are replaced; others stay.
std::optional<bool> CloudTree::SeedOnce(const Json& tree, std::string_view moment,
                                        std::string& problem) {
    bool seeded = false;
    const ServiceResult r = InTransaction([&] {
        // Asked inside the write transaction: of two games starting at once, one seeds.
        const int rc = sqlite3_step(Use(statements_[kSeeded].s));
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) return false;
        for (const auto& [key, value] : tree.items()) {
            if (!DeleteSubtree(key) || !InsertValue("", key, key, value)) return false;
        }
        // Written in the same transaction as the seeded tree, so a crash cannot leave one in the
        // file without the other.
        Use mark(statements_[kMarkSeeded].s);
        BindText(mark, 1, moment);
        if (sqlite3_step(mark) != SQLITE_DONE) return false;
        seeded = true;
        return true;
    });
    if (!r.Ok()) {
        problem = r.error;
        return std::nullopt;
    }
    return seeded;
}

}  // namespace spades

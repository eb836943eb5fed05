/*
 * Keeps the cloud store in one SQLite file plus a folder of objects. Calls on the tree go through
 * the CloudTree of a pooled connection, calls on accounts, sessions and names through prepared
 * statements on that connection's second handle, and objects through the folder without either.
 * Anything that changes the database first takes the store's single write turn and only then a
 * connection, while reads take just a connection. Failures come back as results carrying SQLite's
 * message, not as exceptions thrown here.
 */
#include "server/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <mutex>

#include "platform/cloud/CloudTree.h"
#include "platform/cloud/ObjectFolder.h"
#include "server/Pool.h"

namespace spades {

namespace fs = std::filesystem;

namespace {

// Run on every connection that opens, hence IF NOT EXISTS throughout. The UNIQUE on name is what
// lets two accounts claiming one name be told apart from other failures, and the index on ends
// serves the removal of stale sessions.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS account(key TEXT NOT NULL PRIMARY KEY, secret TEXT NOT NULL)
    WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS session(token TEXT NOT NULL PRIMARY KEY, account TEXT NOT NULL,
    ends INTEGER NOT NULL) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS session_by_end ON session(ends);
CREATE TABLE IF NOT EXISTS player_name(account TEXT NOT NULL PRIMARY KEY,
    name TEXT NOT NULL UNIQUE) WITHOUT ROWID;
)sql";

// Each value indexes both kSql and a connection's prepared statements, so a new entry goes before
// kSqlCount and its text at the same position in kSql.
enum Sql : std::size_t {
    kAddAccount,
    kAccountSecret,
    kAddSession,
    kFindSession,
    kEndSession,
    kEndStale,
    kClaimName,
    kPassName,
    kPing,
    kSqlCount
};

// In the order of Sql. An entry left out at the end would be a null pointer, as the array's size
// comes from kSqlCount and not from the list.
constexpr std::array<const char*, kSqlCount> kSql = {
    "INSERT INTO account(key, secret) VALUES (?1, ?2)",
    "SELECT secret FROM account WHERE key = ?1",
    "INSERT INTO session(token, account, ends) VALUES (?1, ?2, ?3)",
    "SELECT s.account, coalesce(n.name, '') FROM session s "
    "LEFT JOIN player_name n ON n.account = s.account WHERE s.token = ?1 AND s.ends > ?2",
    "DELETE FROM session WHERE token = ?1",
    "DELETE FROM session WHERE ends <= ?1",
    "INSERT INTO player_name(account, name) VALUES (?1, ?2) "
    "ON CONFLICT(account) DO UPDATE SET name = excluded.name",
    "UPDATE player_name SET account = ?2 WHERE account = ?1 "
    "AND NOT EXISTS (SELECT 1 FROM player_name WHERE account = ?2)",
    "SELECT 1",
};

// One connection of the pool: the tree's, and one of its own for the other tables.
struct Connection {
    std::unique_ptr<CloudTree> tree;
    sqlite3* db = nullptr;
    std::array<sqlite3_stmt*, kSqlCount> statements{};

    // Statements are finalized before the close, because sqlite3_close refuses a handle that still
    // has any. Both calls accept null, so a connection that failed halfway through Open is cleaned
    // up here too.
    ~Connection() {
        for (sqlite3_stmt* s : statements)
            sqlite3_finalize(s);
        sqlite3_close(db);
    }

    static std::unique_ptr<Connection> Open(const fs::path& file, std::string& problem) {
        auto c = std::make_unique<Connection>();
        c->tree = CloudTree::Open(file, problem);
        if (!c->tree) return nullptr;
        // Without SQLITE_OPEN_CREATE the file must exist by now, so the tree is opened first.
        // NOMUTEX leaves out SQLite's own locking of the handle: only one thread may use a
        // connection at a time.
        if (sqlite3_open_v2(file.c_str(), &c->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // SQLite normally hands back a handle even when opening fails, so the message can be
            // read from it; the destructor then closes it.
            problem = "cannot open '" + file.string() + "': " + sqlite3_errmsg(c->db);
            return nullptr;
        }
        sqlite3_busy_timeout(c->db, 5000);
        if (sqlite3_exec(c->db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
            problem = sqlite3_errmsg(c->db);
            return nullptr;
        }
        // Compiled once and kept for the connection's life; PERSISTENT tells SQLite to expect
        // that. A statement that does not compile fails the whole connection, so a Connection that
        // Open returns has all of them.
        for (std::size_t i = 0; i < kSqlCount; ++i)
            if (sqlite3_prepare_v3(c->db, kSql[i], -1, SQLITE_PREPARE_PERSISTENT, &c->statements[i],
                                   nullptr) != SQLITE_OK) {
                problem = sqlite3_errmsg(c->db);
                return nullptr;
            }
        return c;
    }
};

// A statement for one use: its bindings and its read end with the use.
class Use {
  public:
    // Borrows the connection's statement rather than owning it, so two uses of the same statement
    // on one connection must not overlap.
    Use(Connection& c, Sql sql) : s_(c.statements[sql]), db_(c.db) {}
    ~Use() {
        // A SELECT that stopped at its first row stays open until reset and would keep its read
        // transaction with it. Clearing the bindings drops the pointers that Text left in the
        // statement.
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    // Parameters count from 1, columns from 0. SQLITE_STATIC makes SQLite keep the pointer without
    // copying, so the string must outlive the steps; the store's methods bind their own arguments,
    // which do.
    Use& Text(int at, const std::string& text) {
        sqlite3_bind_text(s_, at, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        return *this;
    }
    Use& Int(int at, std::int64_t n) {
        sqlite3_bind_int64(s_, at, n);
        return *this;
    }
    int Step() { return sqlite3_step(s_); }
    // Copies the text out, since SQLite's buffer is gone after the reset. A NULL column becomes an
    // empty string.
    std::string Column(int at) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s_, at));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s_, at)))
                    : std::string();
    }
    // The result of a step that changes rows.
    StoreResult Done(int rc) const {
        // Done says that the statement ran, not that it changed a row: deleting a session that
        // does not exist also ends here.
        if (rc == SQLITE_DONE) return StoreResult::Done();
        // The low byte is the primary code, so extended codes match as well:
        // SQLITE_CONSTRAINT_UNIQUE is 2067, or 8 * 256 + 19, and 19 is SQLITE_CONSTRAINT.
        if ((rc & 0xff) == SQLITE_CONSTRAINT) return {StoreStatus::Taken, sqlite3_errmsg(db_)};
        return StoreResult::Failure(sqlite3_errmsg(db_));
    }
    StoreResult Failure() const { return StoreResult::Failure(sqlite3_errmsg(db_)); }

  private:
    sqlite3_stmt* s_;
    sqlite3* db_;
};

// One writer at a time, across every server process on the file: the writers queue on a lock
// of the kernel's (which wakes the next at once), not in SQLite's busy wait (which sleeps in
// steps of up to 100 ms), and none holds a connection of the pool while it waits.
class WriteTurn {
  public:
    // The lock file sits beside the database, "cloud.db" giving "cloud.db.writer", and is separate
    // from the files SQLite locks itself.
    explicit WriteTurn(const fs::path& file)
        : fd_(::open((file.string() + ".writer").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {}
    ~WriteTurn() {
        if (fd_ >= 0) ::close(fd_);
    }
    WriteTurn(const WriteTurn&) = delete;
    WriteTurn& operator=(const WriteTurn&) = delete;

    // The mutex comes first because flock belongs to the open file, which all threads here share
    // through fd_: a second thread's flock would succeed at once. A signal can interrupt the wait,
    // so EINTR tries again.
    void lock() {
        mutex_.lock();
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    // The reverse order matters: with the mutex released first, another thread could enter, find
    // the flock already held, and then lose it to this LOCK_UN.
    void unlock() {
        if (fd_ >= 0) ::flock(fd_, LOCK_UN);
        mutex_.unlock();
    }

  private:
    std::mutex mutex_;
    int fd_;
};

// The mutex in WriteTurn is not recursive, so work already running inside a write must not call
// another writing method.
class SqliteStore final : public CloudStore {
  public:
    SqliteStore(const fs::path& file, int connections)
        : objects_(file.parent_path() / "files"),
          writes_(file),
          pool_(connections,
                [file](std::string& problem) { return Connection::Open(file, problem); }) {}

    CloudSnapshot Get(const CloudPath& path) override {
        return OnTree<CloudSnapshot>([&](CloudTree& t) { return t.Get(path); });
    }
    CloudSnapshot Query(const CloudPath& path, const CloudQuery& query) override {
        return OnTree<CloudSnapshot>([&](CloudTree& t) { return t.Query(path, query); });
    }
    ServiceResult Set(const CloudPath& path, const Json& value) override {
        const std::lock_guard turn(writes_);
        return OnTree<ServiceResult>([&](CloudTree& t) { return t.Set(path, value); });
    }
    ServiceResult Delete(const CloudPath& path) override {
        const std::lock_guard turn(writes_);
        return OnTree<ServiceResult>([&](CloudTree& t) { return t.Delete(path); });
    }

    StoreResult PutObject(const std::string& name, std::string_view bytes) override {
        const ServiceResult r = objects_.Put(name, bytes);
        return r.Ok() ? StoreResult::Done() : StoreResult::Failure(r.error);
    }
    // `bytes` is assigned only on success; a missing or unreadable object leaves it as it was.
    StoreResult GetObject(const std::string& name, std::string& bytes) override {
        ReadResult read = objects_.Read(name);
        if (read.status == ReadStatus::Missing) return {StoreStatus::Missing, {}};
        if (read.status == ReadStatus::Failed) return StoreResult::Failure(read.error);
        bytes = std::move(read.text);
        return StoreResult::Done();
    }
    StoreResult DeleteObject(const std::string& name) override {
        bool missing = false;
        const ServiceResult r = objects_.Remove(name, missing);
        if (missing) return {StoreStatus::Missing, {}};
        return r.Ok() ? StoreResult::Done() : StoreResult::Failure(r.error);
    }

    StoreResult AddAccount(const std::string& account, const std::string& secretHash) override {
        return OnWrite([&](Connection& c) {
            Use s(c, kAddAccount);
            return s.Done(s.Text(1, account).Text(2, secretHash).Step());
        });
    }
    // The key is the primary key, so one step gives the only row or SQLITE_DONE for none. The
    // lambda names StoreResult in full because its return type is deduced, which a bare braced
    // list does not allow.
    StoreResult AccountSecret(const std::string& account, std::string& secretHash) override {
        return OnTables([&](Connection& c) {
            Use s(c, kAccountSecret);
            const int rc = s.Text(1, account).Step();
            if (rc == SQLITE_DONE) return StoreResult{StoreStatus::Missing, {}};
            if (rc != SQLITE_ROW) return s.Failure();
            secretHash = s.Column(0);
            return StoreResult::Done();
        });
    }
    StoreResult AddSession(const std::string& tokenHash, const std::string& account,
                           std::int64_t endsAt) override {
        return OnWrite([&](Connection& c) {
            Use s(c, kAddSession);
            return s.Done(s.Text(1, tokenHash).Text(2, account).Int(3, endsAt).Step());
        });
    }
    // A session counts while ends > now, and EndStaleSessions deletes ends <= now, so the two
    // never overlap: one ending at 1000 is found at 999 and is stale at 1000. An account without a
    // name still matches, with an empty name.
    StoreResult FindSession(const std::string& tokenHash, std::int64_t now,
                            SessionOwner& owner) override {
        return OnTables([&](Connection& c) {
            Use s(c, kFindSession);
            const int rc = s.Text(1, tokenHash).Int(2, now).Step();
            if (rc == SQLITE_DONE) return StoreResult{StoreStatus::Missing, {}};
            if (rc != SQLITE_ROW) return s.Failure();
            owner = {s.Column(0), s.Column(1)};
            return StoreResult::Done();
        });
    }
    StoreResult EndSession(const std::string& tokenHash) override {
        return OnWrite([&](Connection& c) {
            Use s(c, kEndSession);
            return s.Done(s.Text(1, tokenHash).Step());
        });
    }
    StoreResult EndStaleSessions(std::int64_t now) override {
        return OnWrite([&](Connection& c) {
            Use s(c, kEndStale);
            return s.Done(s.Int(1, now).Step());
        });
    }
    // An account that has a name gets it replaced. If another account holds the new name, the
    // UNIQUE constraint gives Taken and the old name stays.
    StoreResult ClaimName(const std::string& account, const std::string& name) override {
        return OnWrite([&](Connection& c) {
            Use s(c, kClaimName);
            return s.Done(s.Text(1, account).Text(2, name).Step());
        });
    }
    // Moves the name only when `to` has none. If it has one, or `from` has nothing to pass, no row
    // changes and the result is still Done.
    StoreResult PassName(const std::string& from, const std::string& to) override {
        return OnWrite([&](Connection& c) {
            Use s(c, kPassName);
            return s.Done(s.Text(1, from).Text(2, to).Step());
        });
    }

    bool Ready() override {
        return OnTables([](Connection& c) {
                   Use s(c, kPing);
                   return s.Step() == SQLITE_ROW ? StoreResult::Done() : s.Failure();
               })
            .Ok();
    }

  private:
    // Answer must be ServiceResult or derive from it: the cast fills in just that base, leaving
    // the rest of a CloudSnapshot at its defaults.
    template <class Answer, class Work>
    Answer OnTree(Work work) {
        auto c = pool_.Take();
        Answer failed;
        static_cast<ServiceResult&>(failed) =
            ServiceResult::Failure("the store cannot be opened: " + c.Problem());
        if (!c) return failed;
        return work(*c->tree);
    }
    // The turn outlives the call to OnTables, so the next writer starts only after this work and
    // its use of the connection have ended.
    template <class Work>
    StoreResult OnWrite(Work work) {
        const std::lock_guard turn(writes_);
        return OnTables(std::move(work));
    }
    template <class Work>
    StoreResult OnTables(Work work) {
        auto c = pool_.Take();
        if (!c) return StoreResult::Failure("the store cannot be opened: " + c.Problem());
        return work(*c);
    }

    ObjectFolder objects_;
    WriteTurn writes_;
    Pool<Connection> pool_;
};

}  // namespace

std::unique_ptr<CloudStore> OpenSqliteStore(const fs::path& file, int connections,
                                            std::string& problem) {
    std::error_code ec;
    // Also creates the database's own folder, which must exist before the database and the lock
    // file can be opened. Folders already there are no error.
    fs::create_directories(file.parent_path() / "files", ec);
    if (ec) {
        problem = "'" + (file.parent_path() / "files").string() + "': " + ec.message();
        return nullptr;
    }
    // Opened once here, so a file that is no cloud database stops the server at its start.
    if (!Connection::Open(file, problem)) return nullptr;
    return std::make_unique<SqliteStore>(file, connections);
}

}  // namespace spades

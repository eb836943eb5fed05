#pragma once
// Where a cloud server keeps everything: the database's JSON tree, the file store's objects, the
// accounts (each key with the hash of its secret), the sessions (each token's hash with its
// account and end) and the player names (each registered by one account at most). Two back
// ends: SQLite (one file beside a folder of objects, the local cloud's own layout) and
// PostgreSQL (several servers sharing one database). Every call may come from any of the
// server's threads at once; each back end keeps a pool of connections. Only checked paths,
// tree-form values and checked object names come here, and every value goes into the SQL as a
// bound parameter.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/services/CloudDatabase.h"

namespace spades {

enum class StoreStatus { Ok, Missing, Taken, Failed };

struct StoreResult {
    StoreStatus status = StoreStatus::Failed;
    std::string error;
    bool Ok() const { return status == StoreStatus::Ok; }
    static StoreResult Done() { return {StoreStatus::Ok, {}}; }
    static StoreResult Failure(std::string why) { return {StoreStatus::Failed, std::move(why)}; }
};

// Whom a session belongs to: the account key ("" for an anonymous session) and the player
// name that account registered ("" for none).
struct SessionOwner {
    std::string account;
    std::string name;
};

class CloudStore {
  public:
    virtual ~CloudStore() = default;

    // The tree, with the promises of platform/services/CloudDatabase.h.
    virtual CloudSnapshot Get(const CloudPath& path) = 0;
    virtual CloudSnapshot Query(const CloudPath& path, const CloudQuery& query) = 0;
    virtual ServiceResult Set(const CloudPath& path, const Json& value) = 0;
    virtual ServiceResult Delete(const CloudPath& path) = 0;

    // Objects: Missing when there is none of that name.
    virtual StoreResult PutObject(const std::string& name, std::string_view bytes) = 0;
    virtual StoreResult GetObject(const std::string& name, std::string& bytes) = 0;
    virtual StoreResult DeleteObject(const std::string& name) = 0;

    // Taken when the account is there already.
    virtual StoreResult AddAccount(const std::string& account, const std::string& secretHash) = 0;
    virtual StoreResult AccountSecret(const std::string& account, std::string& secretHash) = 0;

    // Times are seconds of universal time; a session ends at `endsAt`.
    virtual StoreResult AddSession(const std::string& tokenHash, const std::string& account,
                                   std::int64_t endsAt) = 0;
    // Missing for a token unknown or ended by `now`.
    virtual StoreResult FindSession(const std::string& tokenHash, std::int64_t now,
                                    SessionOwner& owner) = 0;
    virtual StoreResult EndSession(const std::string& tokenHash) = 0;
    // Removes sessions ended by `now`.
    virtual StoreResult EndStaleSessions(std::int64_t now) = 0;

    // The account's name becomes `name` (its last one is free again); Taken when another
    // account holds it.
    virtual StoreResult ClaimName(const std::string& account, const std::string& name) = 0;
    // The name of `from` goes to `to`, when `to` holds none yet (a player's device account
    // signing in to the player's own account keeps the player's name).
    virtual StoreResult PassName(const std::string& from, const std::string& to) = 0;

    // The store answers (readiness).
    virtual bool Ready() = 0;
};

// "sqlite:FILE" or "postgresql://..." (also "postgres://..."); nullptr, with the reason, when
// it cannot be opened. `connections` is the size of the pool.
std::unique_ptr<CloudStore> OpenCloudStore(std::string_view spec, int connections,
                                           std::string& problem);

}  // namespace spades

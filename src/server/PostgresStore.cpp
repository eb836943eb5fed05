/*
 * Stores the JSON tree as one table row per node, with the objects, accounts, sessions and names
 * in plain tables beside it. A call leases a pooled connection through OnConnection, runs prepared
 * statements by name and turns exceptions into a failed answer, repeating the work after a
 * deadlock or a race. Tree writes go through SQL functions that take advisory locks first, so
 * writers of overlapping subtrees wait for each other, on whichever server they run. Reads take no
 * such locks and rely on the database's snapshots. The statements need the schema, so opening the
 * store creates it first.
 */
#include "server/PostgresStore.h"

#include <pqxx/pqxx>

#include <algorithm>
#include <limits>

#include "platform/cloud/TreeRows.h"
#include "server/Pool.h"

namespace spades {

namespace {

using namespace tree_rows;

// Counts the first try too: the fourth failure in a row is reported.
constexpr int kAttempts = 4;  // a write that met a deadlock or a race is tried again

// A path is its keys joined by chr(1), and the "C" collation sorts by bytes, so p and its subtree
// are the range from p up to p || chr(2). For p = 'a' that holds 'a' and 'a' chr(1) 'b' but not
// 'ab', as 'b' sorts after chr(2). The root is the empty path and has no row. A write of a/b/c
// locks the root, a and a/b shared, a/b/c exclusive; a delete locks all of a, since it may remove
// empty objects up to there and no writer may add a child between check and removal.
constexpr const char* kPostgresSchema = R"sql(
SELECT pg_advisory_xact_lock(7164001);
CREATE TABLE IF NOT EXISTS node(
    path text COLLATE "C" PRIMARY KEY,
    parent text COLLATE "C" NOT NULL,
    key text COLLATE "C" NOT NULL,
    kind smallint NOT NULL,
    num numeric,
    txt text COLLATE "C");
CREATE INDEX IF NOT EXISTS node_by_value ON node(parent, kind, num, txt, key);
CREATE INDEX IF NOT EXISTS node_by_key ON node(parent, key);
CREATE TABLE IF NOT EXISTS object(name text COLLATE "C" PRIMARY KEY, bytes bytea NOT NULL);
CREATE TABLE IF NOT EXISTS account(key text PRIMARY KEY, secret text NOT NULL);
CREATE TABLE IF NOT EXISTS session(token text PRIMARY KEY, account text NOT NULL,
    ends bigint NOT NULL);
CREATE INDEX IF NOT EXISTS session_by_end ON session(ends);
CREATE TABLE IF NOT EXISTS player_name(account text PRIMARY KEY, name text NOT NULL UNIQUE);

-- Shared locks on the root and every node above p, exclusive on p (or on p's top node whole).
CREATE OR REPLACE FUNCTION spades_lock(p text, whole_top boolean) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    parts text[] := string_to_array(p, chr(1));
    depth int := coalesce(array_length(parts, 1), 0);
    prefix text;
BEGIN
    IF depth = 0 THEN
        PERFORM pg_advisory_xact_lock(hashtextextended('', 0));
        RETURN;
    END IF;
    PERFORM pg_advisory_xact_lock_shared(hashtextextended('', 0));
    IF whole_top THEN
        PERFORM pg_advisory_xact_lock(hashtextextended(parts[1], 0));
        RETURN;
    END IF;
    prefix := parts[1];
    FOR i IN 2 .. depth LOOP
        PERFORM pg_advisory_xact_lock_shared(hashtextextended(prefix, 0));
        prefix := prefix || chr(1) || parts[i];
    END LOOP;
    PERFORM pg_advisory_xact_lock(hashtextextended(prefix, 0));
END $$;

-- Every node above p is an object (a leaf there becomes one); taken without a row lock when
-- it is one already, so writers below one node do not wait for each other.
CREATE OR REPLACE FUNCTION spades_parents(p text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    parts text[] := string_to_array(p, chr(1));
    prefix text := '';
    up text := '';
BEGIN
    FOR i IN 1 .. coalesce(array_length(parts, 1), 0) - 1 LOOP
        prefix := CASE WHEN i = 1 THEN parts[1] ELSE prefix || chr(1) || parts[i] END;
        INSERT INTO node(path, parent, key, kind) VALUES (prefix, up, parts[i], 5)
            ON CONFLICT (path) DO NOTHING;
        UPDATE node SET kind = 5, num = NULL, txt = NULL WHERE path = prefix AND kind <> 5;
        up := prefix;
    END LOOP;
END $$;

-- A write of one leaf value: one call.
CREATE OR REPLACE FUNCTION spades_set_leaf(p text, up text, k text, kd smallint, n numeric,
                                           t text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM spades_lock(p, false);
    PERFORM spades_parents(p);
    DELETE FROM node WHERE path > p AND path < p || chr(2);
    INSERT INTO node(path, parent, key, kind, num, txt) VALUES (p, up, k, kd, n, t)
        ON CONFLICT (path) DO UPDATE SET kind = excluded.kind, num = excluded.num,
                                         txt = excluded.txt;
END $$;

-- The start of a write of an object value: the locks, the parents, the old subtree gone.
CREATE OR REPLACE FUNCTION spades_begin_object(p text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM spades_lock(p, false);
    PERFORM spades_parents(p);
    IF p = '' THEN
        DELETE FROM node;
    ELSE
        DELETE FROM node WHERE path >= p AND path < p || chr(2);
    END IF;
END $$;

-- A delete, and the objects it leaves empty above it.
CREATE OR REPLACE FUNCTION spades_delete(p text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    parts text[] := string_to_array(p, chr(1));
    depth int := coalesce(array_length(parts, 1), 0);
    at text;
BEGIN
    PERFORM spades_lock(p, true);
    IF depth = 0 THEN
        DELETE FROM node;
        RETURN;
    END IF;
    DELETE FROM node WHERE path >= p AND path < p || chr(2);
    FOR i IN REVERSE depth - 1 .. 1 LOOP
        at := array_to_string(parts[1:i], chr(1));
        DELETE FROM node WHERE path = at AND kind = 5
            AND NOT EXISTS (SELECT 1 FROM node c WHERE c.parent = at);
        EXIT WHEN NOT FOUND;
    END LOOP;
END $$;
)sql";

// The children of a node in the order of values, from either end, from a start or not. The
// number goes out as text under a name of its own, so ORDER BY num sorts the numbers.
constexpr const char* kByValueUp =
    "SELECT key, kind, num::text AS number, txt FROM node WHERE parent = $1 "
    "ORDER BY kind, num, txt, key LIMIT $2";
// The exact mirror of the ascending order, key included, so the index node_by_value can be read
// backwards and the largest values come without a sort.
constexpr const char* kByValueDown =
    "SELECT key, kind, num::text AS number, txt FROM node WHERE parent = $1 "
    "ORDER BY kind DESC, num DESC, txt DESC, key DESC LIMIT $2";
// A lower bound in the order of values, in both directions. With a start of 100 (kind 3), 99 is
// dropped while 100, 250 and every text (kind 4) stay. The tests on $3 matter because $4 or $5 is
// NULL for other kinds: comparing with NULL gives NULL, which would drop rows that belong in the
// answer.
constexpr const char* kStartAt =
    " AND (kind > $3 OR (kind = $3 AND ($3 <> 3 OR num >= $4) AND ($3 <> 4 OR txt >= $5)))";

// The name is what the calls below run the statement by.
struct Statement {
    const char* name;
    std::string sql;
};

// Callers bind by position, so a change to the $n of a statement must be made in the method that
// fills them as well.
std::vector<Statement> Statements() {
    const auto from = [](std::string sql) {
        // The condition has to join the WHERE clause, so it is spliced in just before the ORDER
        // BY.
        const std::size_t order = sql.find(" ORDER BY");
        return sql.insert(order, kStartAt);
    };
    return {
        {"range",
         "SELECT path, kind, num::text AS number, txt FROM node WHERE path >= $1 AND path < $2 "
         "ORDER BY path"},
        {"all", "SELECT path, kind, num::text AS number, txt FROM node ORDER BY path"},
        {"value_up", kByValueUp},
        {"value_down", kByValueDown},
        {"value_up_from", from(kByValueUp)},
        {"value_down_from", from(kByValueDown)},
        {"key_up",
         "SELECT key, kind, num::text AS number, txt FROM node WHERE parent = $1 AND key >= $2 "
         "ORDER BY key LIMIT $3"},
        {"key_down",
         "SELECT key, kind, num::text AS number, txt FROM node WHERE parent = $1 AND key >= $2 "
         "ORDER BY key DESC LIMIT $3"},
        {"set_leaf", "SELECT spades_set_leaf($1, $2, $3, $4, $5, $6)"},
        {"begin_object", "SELECT spades_begin_object($1)"},
        {"insert",
         "INSERT INTO node(path, parent, key, kind, num, txt) "
         "VALUES ($1, $2, $3, $4, $5, $6)"},
        {"delete", "SELECT spades_delete($1)"},
        {"put_object",
         "INSERT INTO object(name, bytes) VALUES ($1, $2) "
         "ON CONFLICT (name) DO UPDATE SET bytes = excluded.bytes"},
        {"get_object", "SELECT bytes FROM object WHERE name = $1"},
        {"delete_object", "DELETE FROM object WHERE name = $1"},
        {"add_account", "INSERT INTO account(key, secret) VALUES ($1, $2)"},
        {"account_secret", "SELECT secret FROM account WHERE key = $1"},
        {"add_session", "INSERT INTO session(token, account, ends) VALUES ($1, $2, $3)"},
        {"find_session",
         "SELECT s.account, coalesce(n.name, '') FROM session s "
         "LEFT JOIN player_name n ON n.account = s.account "
         "WHERE s.token = $1 AND s.ends > $2"},
        {"end_session", "DELETE FROM session WHERE token = $1"},
        {"end_stale", "DELETE FROM session WHERE ends <= $1"},
        {"claim_name",
         "INSERT INTO player_name(account, name) VALUES ($1, $2) "
         "ON CONFLICT (account) DO UPDATE SET name = excluded.name"},
        {"pass_name",
         "UPDATE player_name SET account = $2 WHERE account = $1 "
         "AND NOT EXISTS (SELECT 1 FROM player_name WHERE account = $2)"},
        {"ping", "SELECT 1"},
    };
}

// The value of a row (kind, num, txt at `at`); an object reads as an empty object.
Json RowValue(const pqxx::row& row, int at) {
    // The columns are read by position: kind at `at`, number and text in the two after it. False
    // and true are kinds of their own and need no value column.
    switch (row[at].as<int>()) {
        case kFalse:
            return false;
        case kTrue:
            return true;
        case kNumber:
            // Exceptions are off: a text that does not parse gives a discarded value instead of a
            // throw.
            return Json::parse(row[at + 1].c_str(), nullptr, false);
        case kText:
            return row[at + 2].as<std::string>();
        // An object's row carries only its kind; its members come from the rows below it, through
        // BuildTree.
        default:
            return Json::object();
    }
}

// One session with its settings and statements. The constructor throws when the database cannot be
// reached; the pool's opener turns that into a reason.
struct PgConnection {
    explicit PgConnection(const std::string& uri) : c(uri) {
        // A request the server gave up on never commits after its client stopped waiting.
        pqxx::nontransaction setup(c);
        // Set outside a transaction, so both limits hold for the whole life of the connection. The
        // lock limit covers waits for the advisory locks too.
        setup.exec("SET statement_timeout = '3s'; SET lock_timeout = '3s'");
        setup.commit();
        // Prepared statements belong to one session, so each connection gets the full list.
        for (const Statement& s : Statements())
            c.prepare(s.name, s.sql);
    }
    pqxx::connection c;
};

// Calls `f` with a connection; a broken one is given back empty, to be opened again.
template <class Answer, class F>
Answer OnConnection(Pool<PgConnection>& pool, F f) {
    // `f` may run up to kAttempts times on the same connection, so it must start its own
    // transaction and build its answer afresh on each run. Leaving it by an exception ends that
    // transaction before the next try. The lease gives the slot back however this function ends.
    auto lease = pool.Take();
    if (!lease) return Answer::Failure("the database cannot be reached: " + lease.Problem());
    for (int attempt = 1;; ++attempt) {
        try {
            return f(lease->c);
        } catch (const pqxx::broken_connection& e) {
            // Without this the dead connection would go back to the pool and fail its next taker
            // as well.
            lease.Drop();
            return Answer::Failure(std::string("the database connection broke: ") + e.what());
        } catch (const pqxx::transaction_rollback& e) {
            // The database has undone the work, so repeating it cannot apply it twice. This catch
            // and the next must stand before the one for std::exception, which would otherwise
            // take their errors and end at the first try.
            if (attempt == kAttempts) return Answer::Failure(e.what());
        } catch (const pqxx::unique_violation& e) {
            // Two writers making the same node at once: the loser tries again.
            if (attempt == kAttempts) return Answer::Failure(e.what());
        } catch (const std::exception& e) {
            return Answer::Failure(e.what());
        }
    }
}

// Gives a snapshot the static Failure that OnConnection calls on its answer type. Failure sets
// only the error; a read that succeeds sets the status to Ok itself. Callers get the plain
// CloudSnapshot part.
struct TreeAnswer : CloudSnapshot {
    static TreeAnswer Failure(std::string why) {
        TreeAnswer a;
        a.error = std::move(why);
        return a;
    }
};

// The rows of one subtree, parents first, as a value (null when there are none).
Json BuildTree(const pqxx::result& rows, bool whole) {
    // `whole` marks a read of the entire tree, whose rows begin with the top nodes because the
    // root has none.
    TreeAssembler tree(whole);
    // Both statements order by path, and a path sorts before its own extensions, so a parent is
    // added before its children.
    for (const pqxx::row& row : rows)
        tree.Add(row[0].as<std::string>(), RowValue(row, 1));
    return tree.Take();
}

Json ReadSubtree(pqxx::transaction_base& t, const std::string& key) {
    // The root has no row to start a range from, so it is read with a statement of its own.
    if (key.empty()) return BuildTree(t.exec_prepared("all"), true);
    return BuildTree(t.exec_prepared("range", key, key + kPast), false);
}

// The number's text as JSON writes it, so the database keeps its exact value.
std::string NumberText(const Json& v) {
    return v.dump();
}

// A statement's parameters, each a text or NULL, always bound, never written into the SQL.
using Params = std::vector<std::optional<std::string>>;

// Gives both branches of a conditional one type: a plain string and std::nullopt have none in
// common.
std::optional<std::string> Text(std::string text) {
    return text;
}

pqxx::result Run(pqxx::transaction_base& t, const std::string& name, const Params& params) {
    // These pointers lead into the strings of `params`, which must stay unchanged until the
    // statement has run. A null pointer is bound as NULL.
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& p : params)
        values.push_back(p ? p->c_str() : nullptr);
    return t.exec_prepared(name, pqxx::prepare::make_dynamic_params(values));
}

// No limit is bound as NULL, and LIMIT NULL returns all rows, so one statement serves both cases.
std::optional<std::string> Limit(const CloudQuery& q) {
    if (!q.limitToLast) return std::nullopt;
    return std::to_string(*q.limitToLast);
}

// Kind, number and text of a leaf value (an object: its kind only).
void AddValue(Params& params, const Json& value) {
    // Three parameters go in whatever the kind, so the positions after them never shift. The
    // number 42 gives its kind, "42" and NULL; the text "hi" gives its kind, NULL and "hi".
    const int kind = KindOf(value);
    params.push_back(std::to_string(kind));
    params.push_back(kind == kNumber ? Text(NumberText(value)) : std::nullopt);
    params.push_back(kind == kText ? Text(value.get<std::string>()) : std::nullopt);
}

// Texts go to the database as C strings, which end at a NUL.
bool HasNul(const Json& v) {
    // Looks at the texts at every depth of nested objects. Run binds c_str(), so a text with a NUL
    // inside would be stored cut short.
    if (v.is_string()) return v.get_ref<const std::string&>().find('\0') != std::string::npos;
    if (!v.is_object()) return false;
    return std::any_of(v.begin(), v.end(), [](const Json& child) { return HasNul(child); });
}

// Writes a node and then its members, one row each: {"b": 1} at a makes a row for a and one for
// a/b. It is a plain insert, so the old subtree must be gone already, which begin_object sees to;
// a row left over would be a unique violation.
void InsertValue(pqxx::transaction_base& t, const std::string& parent, const std::string& key,
                 const std::string& path, const Json& value) {
    Params params{path, parent, key};
    AddValue(params, value);
    Run(t, "insert", params);
    if (!value.is_object()) return;
    for (const auto& [childKey, child] : value.items())
        InsertValue(t, path, childKey, Child(path, childKey), child);
}

class PostgresStore final : public CloudStore {
  public:
    // Opens no connection: the slots start empty and each is opened by the first taker that finds
    // it so. The opener catches everything, so Take() reports a failure through the lease and does
    // not throw it.
    PostgresStore(std::string uri, int connections)
        : pool_(connections, [uri = std::move(uri)](std::string& problem) {
              try {
                  return std::make_unique<PgConnection>(uri);
              } catch (const std::exception& e) {
                  problem = e.what();
                  return std::unique_ptr<PgConnection>();
              }
          }) {}

    // The subtree is one statement and so one snapshot, which is why no transaction is needed. A
    // path with nothing there is still Ok, with a null value.
    CloudSnapshot Get(const CloudPath& path) override {
        return OnConnection<TreeAnswer>(pool_, [&](pqxx::connection& c) {
            pqxx::nontransaction t(c);
            TreeAnswer a;
            a.status = ServiceStatus::Ok;
            a.value = ReadSubtree(t, StoredPath(path, path.size()));
            return a;
        });
    }

    // Reads the matching children first, then the subtree of each child that is an object. Under
    // repeatable read, a writer committing in between cannot mix old children with new contents.
    CloudSnapshot Query(const CloudPath& path, const CloudQuery& query) override {
        return OnConnection<TreeAnswer>(pool_, [&](pqxx::connection& c) {
            // One snapshot for the children and the subtrees read after them.
            pqxx::transaction<pqxx::repeatable_read, pqxx::read_only> t(c);
            const std::string parent = StoredPath(path, path.size());
            // The last entries are read in descending order, so that LIMIT keeps the right ones,
            // and turned round afterwards. For values 10, 20, 30, 40 and a limit of 2 the rows are
            // 40, 30 and the answer is 30, 40.
            const bool fromTheTop = query.limitToLast.has_value();
            Params params{parent};
            std::string name;
            if (query.orderByValue) {
                name = fromTheTop ? "value_down" : "value_up";
                // The limit is $2 in the statements by value, so it goes in before the start,
                // which only the "_from" forms take as $3 to $5.
                params.push_back(Limit(query));
                // A null start bounds nothing, so it runs the statement without the condition.
                if (query.startAt && !query.startAt->is_null()) {
                    const Json& start = *query.startAt;
                    const int kind = KindOf(start);
                    name += "_from";
                    params.push_back(std::to_string(kind));
                    params.push_back(kind == kNumber ? Text(NumberText(start)) : std::nullopt);
                    params.push_back(kind == kText ? Text(start.get<std::string>()) : std::nullopt);
                }
            } else {
                name = fromTheTop ? "key_down" : "key_up";
                // Without a start the bound is the empty text, which no key sorts before, so all
                // children pass. Here the limit is $3 and follows the start.
                params.push_back(query.startAt ? query.startAt->get<std::string>() : std::string());
                params.push_back(Limit(query));
            }
            const pqxx::result rows = Run(t, name, params);
            std::vector<std::pair<std::string, Json>> members;
            for (const pqxx::row& row : rows) {
                std::string key = row[0].as<std::string>();
                Json value = RowValue(row, 1);
                // One more statement for each object child, so the cost grows with the number of
                // objects the limit lets through.
                if (value.is_object()) value = ReadSubtree(t, Child(parent, key));
                if (value.is_null()) continue;
                members.emplace_back(std::move(key), std::move(value));
            }
            if (fromTheTop) std::reverse(members.begin(), members.end());
            TreeAnswer a;
            a.status = ServiceStatus::Ok;
            for (auto& [key, value] : members)
                AppendNewMember(a.value, std::move(key), std::move(value));
            t.commit();
            return a;
        });
    }

    // Replaces whatever is at the path. A leaf is one call of a function that does all the work;
    // an object takes several statements in one transaction. Objects missing above the path are
    // made, and a leaf standing there becomes an object.
    ServiceResult Set(const CloudPath& path, const Json& value) override {
        if (path.empty() && !value.is_object())
            return ServiceResult::Failure("the root of the tree holds only objects");
        const std::string key = StoredPath(path, path.size());
        const std::string parent = path.empty() ? "" : StoredPath(path, path.size() - 1);
        const std::string last = path.empty() ? "" : path.back();
        // Checked before a connection is taken, since no retry could help.
        if (HasNul(value)) return ServiceResult::Failure("the database keeps no NUL in a text");
        return OnConnection<ServiceResult>(pool_, [&](pqxx::connection& c) {
            if (KindOf(value) != kObject) {
                // A single statement commits or fails as a whole, so the locks, the parents and
                // the value need no transaction around them.
                pqxx::nontransaction t(c);
                Params params{key, parent, last};
                AddValue(params, value);
                Run(t, "set_leaf", params);
                return ServiceResult::Done();
            }
            // The advisory locks taken by begin_object last until the transaction ends, so they
            // cover every insert after it. Run outside a transaction, they would be released
            // before the first row went in.
            pqxx::work t(c);
            t.exec_prepared("begin_object", key);
            // The root gets no row, so its members go in directly as top nodes with the empty path
            // as their parent.
            if (path.empty()) {
                for (const auto& [childKey, child] : value.items())
                    InsertValue(t, "", childKey, childKey, child);
            } else {
                InsertValue(t, parent, last, key, value);
            }
            // Any exception before this line rolls the transaction back and leaves the old value
            // in place.
            t.commit();
            return ServiceResult::Done();
        });
    }

    // Done even when nothing was there. Objects left empty above go too: with only c under a/b and
    // another child under a, deleting a/b/c removes a/b as well and stops at a.
    ServiceResult Delete(const CloudPath& path) override {
        const std::string key = StoredPath(path, path.size());
        return OnConnection<ServiceResult>(pool_, [&](pqxx::connection& c) {
            pqxx::nontransaction t(c);
            t.exec_prepared("delete", key);
            return ServiceResult::Done();
        });
    }

    StoreResult PutObject(const std::string& name, std::string_view bytes) override {
        return Tables([&](pqxx::transaction_base& t) {
            // Bound as binary, because an object's bytes may hold NULs that a text parameter would
            // end at.
            t.exec_prepared("put_object", name, pqxx::binarystring(bytes.data(), bytes.size()));
            return StoreResult::Done();
        });
    }
    // `bytes` is written only when the object is found.
    StoreResult GetObject(const std::string& name, std::string& bytes) override {
        return Tables([&](pqxx::transaction_base& t) {
            const pqxx::result r = t.exec_prepared("get_object", name);
            if (r.empty()) return StoreResult{StoreStatus::Missing, {}};
            bytes = pqxx::binarystring(r[0][0]).str();
            return StoreResult::Done();
        });
    }
    StoreResult DeleteObject(const std::string& name) override {
        return Tables([&](pqxx::transaction_base& t) {
            const pqxx::result r = t.exec_prepared("delete_object", name);
            // The count of deleted rows tells Missing from Done, without a query beforehand that
            // another server could overtake.
            return r.affected_rows() == 0 ? StoreResult{StoreStatus::Missing, {}}
                                          : StoreResult::Done();
        });
    }

    StoreResult AddAccount(const std::string& account, const std::string& secretHash) override {
        return Tables([&](pqxx::transaction_base& t) {
            // The insert is itself the test: of two servers adding one key at once, the primary
            // key lets a single one through. The violation is caught here because OnConnection
            // would take it for a race and repeat it.
            try {
                t.exec_prepared("add_account", account, secretHash);
            } catch (const pqxx::unique_violation&) {
                return StoreResult{StoreStatus::Taken, "the account is there"};
            }
            return StoreResult::Done();
        });
    }
    StoreResult AccountSecret(const std::string& account, std::string& secretHash) override {
        return Tables([&](pqxx::transaction_base& t) {
            const pqxx::result r = t.exec_prepared("account_secret", account);
            if (r.empty()) return StoreResult{StoreStatus::Missing, {}};
            secretHash = r[0][0].as<std::string>();
            return StoreResult::Done();
        });
    }
    StoreResult AddSession(const std::string& tokenHash, const std::string& account,
                           std::int64_t endsAt) override {
        return Tables([&](pqxx::transaction_base& t) {
            t.exec_prepared("add_session", tokenHash, account, endsAt);
            return StoreResult::Done();
        });
    }
    // A session that ends at 1000 is found at 999 and Missing at 1000. The name is looked up at
    // each call, so a name claimed or passed later shows in sessions already open.
    StoreResult FindSession(const std::string& tokenHash, std::int64_t now,
                            SessionOwner& owner) override {
        return Tables([&](pqxx::transaction_base& t) {
            const pqxx::result r = t.exec_prepared("find_session", tokenHash, now);
            if (r.empty()) return StoreResult{StoreStatus::Missing, {}};
            owner = {r[0][0].as<std::string>(), r[0][1].as<std::string>()};
            return StoreResult::Done();
        });
    }
    // Ending a token that is unknown or gone already is Done as well.
    StoreResult EndSession(const std::string& tokenHash) override {
        return Tables([&](pqxx::transaction_base& t) {
            t.exec_prepared("end_session", tokenHash);
            return StoreResult::Done();
        });
    }
    // The bound is the exact opposite of FindSession's, so a session still valid at `now` is never
    // removed.
    StoreResult EndStaleSessions(std::int64_t now) override {
        return Tables([&](pqxx::transaction_base& t) {
            t.exec_prepared("end_stale", now);
            return StoreResult::Done();
        });
    }
    StoreResult ClaimName(const std::string& account, const std::string& name) override {
        return Tables([&](pqxx::transaction_base& t) {
            try {
                // The upsert settles only a conflict on the account, replacing its old name and so
                // freeing it. A name held by another account breaks the UNIQUE rule instead and
                // ends in the catch.
                t.exec_prepared("claim_name", account, name);
            } catch (const pqxx::unique_violation&) {
                return StoreResult{StoreStatus::Taken, "the name is held"};
            }
            return StoreResult::Done();
        });
    }
    StoreResult PassName(const std::string& from, const std::string& to) override {
        return Tables([&](pqxx::transaction_base& t) {
            try {
                // Moves the row by changing its account. When `from` has no name or `to` has one
                // already, no row matches and the answer is still Done.
                t.exec_prepared("pass_name", from, to);
            } catch (const pqxx::unique_violation&) {
                // `to` took a name of its own meanwhile: it keeps that one.
            }
            return StoreResult::Done();
        });
    }

    // Goes through the pool like any request, so it waits while all connections are out and opens
    // an empty slot if it gets one.
    bool Ready() override {
        return Tables([](pqxx::transaction_base& t) {
                   t.exec_prepared("ping");
                   return StoreResult::Done();
               })
            .Ok();
    }

  private:
    // Each of these is one statement, carried out on its own (no transaction around it).
    template <class F>
    StoreResult Tables(F f) {
        // Each statement commits by itself, so `f` must not depend on two of them taking effect
        // together.
        return OnConnection<StoreResult>(pool_, [&](pqxx::connection& c) {
            pqxx::nontransaction t(c);
            return f(t);
        });
    }

    Pool<PgConnection> pool_;
};

}  // namespace

std::unique_ptr<CloudStore> OpenPostgresStore(const std::string& uri, int connections,
                                              std::string& problem) {
    // Uses a connection of its own, so a database that cannot be reached is reported here and not
    // by the first request.
    if (!CreatePostgresSchema(uri, problem)) return nullptr;
    return std::make_unique<PostgresStore>(uri, connections);
}

// Can be repeated on a database that has the schema: tables and indexes are made only if absent,
// functions are replaced. An SQL error is tried three times in all; other errors, such as a failed
// connection, end it at once.
bool CreatePostgresSchema(const std::string& uri, std::string& problem) {
    for (int attempt = 1;; ++attempt) {
        try {
            pqxx::connection c(uri);
            pqxx::work t(c);
            // The whole script runs in one transaction, which holds its opening advisory lock
            // until the commit, and a failure leaves nothing half made.
            t.exec(kPostgresSchema);
            t.commit();
            return true;
        } catch (const pqxx::sql_error& e) {
            // Two servers creating the schema at once: the lock above makes one wait; a race
            // with a server of another layout shows here.
            if (attempt == 3) {
                problem = e.what();
                return false;
            }
        } catch (const std::exception& e) {
            problem = e.what();
            return false;
        }
    }
}

// Returns the database's plan for reading the five highest values under `board`, a stored path,
// one line per row; on failure the text is empty and `problem` says why.
std::string ExplainTopFive(const std::string& uri, const std::string& board, std::string& problem) {
    try {
        pqxx::connection c(uri);
        for (const Statement& s : Statements())
            c.prepare(s.name, s.sql);
        pqxx::nontransaction t(c);
        // The plan of the prepared statement itself, as every server runs it (prepared on its
        // first use).
        t.exec_prepared("value_down", board, 5);
        // The arguments of EXECUTE are part of the SQL text here and cannot be bound, so the path
        // is quoted.
        const pqxx::result r = t.exec("EXPLAIN EXECUTE value_down(" + t.quote(board) + ", 5)");
        std::string plan;
        for (const pqxx::row& row : r)
            plan += row[0].as<std::string>() + "\n";
        return plan;
    } catch (const std::exception& e) {
        problem = e.what();
        return {};
    }
}

}  // namespace spades

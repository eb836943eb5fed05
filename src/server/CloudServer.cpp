#include "server/CloudServer.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <semaphore>
#include <thread>
#include <utility>

#include "online/RemoteValues.h"
#include "platform/net/CloudWire.h"
#include "platform/net/Secrets.h"
#include "platform/services/FileStore.h"
#include "server/AccessRules.h"

namespace spades {

namespace {

using Steady = std::chrono::steady_clock;

constexpr std::size_t kMaxPathKeys = 32;
constexpr int kMaxValueDepth = 32;
constexpr std::size_t kMinSecret = 16;
constexpr std::size_t kMaxSecret = 1024;

bool IsUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

// Objects and lists nest at most `limit` deep (counted outside of texts), so no value makes
// the server's recursion run out of stack.
bool NestsWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inText = false, escaped = false;
    for (const char c : text) {
        if (inText) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inText = false;
            continue;
        }
        if (c == '"')
            inText = true;
        else if (c == '{' || c == '[') {
            if (++depth > limit) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

std::int64_t Seconds(const WallClock& clock) {
    return std::chrono::duration_cast<std::chrono::seconds>(clock.UtcNow().time_since_epoch())
        .count();
}

// What the log line of the request being answered on this thread adds.
struct Note {
    Steady::time_point start{};
    std::string account;
};
thread_local Note tNote;

void Send(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
}

void Refuse(httplib::Response& res, int status, std::string_view why) {
    res.status = status;
    res.set_content(wire::ErrorBody(why), "application/json");
}

// The library listens with a queue of 5 connections: a crowd of players connecting at once
// would wait for their connection attempts to be sent again, a second and more later.
class Listener final : public httplib::Server {
  public:
    void WidenQueue() { ::listen(svr_sock_, SOMAXCONN); }
};

}  // namespace

struct CloudServer::Impl {
    Impl(CloudStore& s, ServerSettings set, const WallClock& c, LogLine l)
        : store(s), settings(std::move(set)), clock(c), log(std::move(l)) {
        server.new_task_queue = [n = settings.threads] {
            return new httplib::ThreadPool(static_cast<std::size_t>(n));
        };
        server.set_payload_max_length(settings.maxBodyBytes);
        server.set_keep_alive_max_count(100000);
        server.set_keep_alive_timeout(2);
        server.set_tcp_nodelay(true);
        server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
            tNote = {Steady::now(), {}};
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            if (res.body.empty())
                Refuse(res, res.status,
                       res.status == 413   ? "the body is larger than the server takes"
                       : res.status == 404 ? "no such request"
                                           : "the request is refused");
        });
        server.set_exception_handler(
            [](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
                std::string what = "unknown";
                try {
                    std::rethrow_exception(ep);
                } catch (const std::exception& e) {
                    what = e.what();
                } catch (...) {
                }
                Refuse(res, 500, "the server failed: " + what);
            });
        server.set_logger(
            [this](const httplib::Request& req, const httplib::Response& res) { Log(req, res); });
        Routes();
    }

    void Log(const httplib::Request& req, const httplib::Response& res) {
        Json line;
        line["ts"] =
            std::chrono::duration_cast<std::chrono::milliseconds>(clock.UtcNow().time_since_epoch())
                .count();
        if (!settings.name.empty()) line["server"] = settings.name;
        line["method"] = req.method;
        line["path"] = req.path;
        line["status"] = res.status;
        if (tNote.start != Steady::time_point{})
            line["ms"] =
                std::chrono::duration<double, std::milli>(Steady::now() - tNote.start).count();
        if (!tNote.account.empty()) line["account"] = tNote.account;
        line["in"] = req.body.size();
        line["out"] = res.body.size();
        if (res.status >= 400) line["error"] = wire::ErrorOf(res.body);
        tNote = {};
        log(line.dump(-1, ' ', false, Json::error_handler_t::replace));
    }

    // The caller of a request, or false with the refusal sent.
    bool Authenticate(const httplib::Request& req, httplib::Response& res, Caller& caller) {
        const std::string header = req.get_header_value("Authorization");
        constexpr std::string_view kBearer = "Bearer ";
        if (header.rfind(kBearer, 0) != 0) {
            Refuse(res, 401, "sign in first: the request carries no token");
            return false;
        }
        const std::string token = header.substr(kBearer.size());
        if (!settings.operatorToken.empty() && SameSecret(token, settings.operatorToken)) {
            caller.kind = Caller::Kind::Operator;
            tNote.account = "(operator)";
            return true;
        }
        SessionOwner owner;
        const StoreResult r = store.FindSession(TokenHash(token), Seconds(clock), owner);
        if (r.status == StoreStatus::Missing) {
            Refuse(res, 401, "the token is unknown or has ended: sign in again");
            return false;
        }
        if (!r.Ok()) {
            Refuse(res, 503, "the store does not answer: " + r.error);
            return false;
        }
        caller.kind = owner.account.empty() ? Caller::Kind::Anonymous : Caller::Kind::Player;
        caller.account = std::move(owner.account);
        caller.name = std::move(owner.name);
        tNote.account = caller.account.empty() ? "(anonymous)" : caller.account;
        return true;
    }

    static bool Refused(httplib::Response& res, const Verdict& v) {
        if (v.Allowed()) return false;
        Refuse(res, v.status, v.why);
        return true;
    }

    static std::optional<CloudPath> DbPath(const httplib::Request& req, httplib::Response& res) {
        const std::string_view rest = std::string_view(req.path).substr(wire::kDbPrefix.size());
        auto path = IsUtf8(rest) ? ParseCloudPath(rest) : std::nullopt;
        if (!path || path->size() > kMaxPathKeys) {
            Refuse(res, 400, "a key of the path is not allowed");
            return std::nullopt;
        }
        return path;
    }

    static std::optional<std::string> ObjectName(const httplib::Request& req,
                                                 httplib::Response& res) {
        std::string name = req.path.substr(wire::kFilesPrefix.size());
        if (!IsUtf8(name) || !IsFileStoreName(name)) {
            Refuse(res, 400, "not a name of the file store");
            return std::nullopt;
        }
        return name;
    }

    void StoreFailed(httplib::Response& res, const std::string& why) {
        Refuse(res, 503, "the store failed: " + why);
    }

    void GetValue(const httplib::Request& req, httplib::Response& res) {
        Caller caller;
        if (!Authenticate(req, res, caller)) return;
        const auto path = DbPath(req, res);
        if (!path || Refused(res, MayRead(caller, *path))) return;
        CloudSnapshot s;
        if (req.has_param("orderBy")) {
            std::string problem;
            const auto query = wire::ReadQueryParams(req.get_param_value("orderBy"),
                                                     req.get_param_value("startAt"),
                                                     req.get_param_value("limitToLast"), problem);
            if (!query) return Refuse(res, 400, problem);
            s = store.Query(*path, *query);
        } else {
            s = store.Get(*path);
        }
        if (!s.Ok()) return StoreFailed(res, s.error);
        Send(res, 200, Json{{"value", std::move(s.value)}});
    }

    void Write(const httplib::Request& req, httplib::Response& res, bool remove) {
        Caller caller;
        if (!Authenticate(req, res, caller)) return;
        const auto path = DbPath(req, res);
        if (!path) return;
        std::optional<Json> value;
        if (!remove) {
            if (req.body.size() > kMaxCloudValueBytes)
                return Refuse(res, 413, "the value is larger than one write takes");
            if (!NestsWithin(req.body, kMaxValueDepth))
                return Refuse(res, 400, "the value nests too deep");
            Json parsed = Json::parse(req.body, nullptr, false);
            if (parsed.is_discarded()) return Refuse(res, 400, "the body is not JSON");
            value = CloudTreeForm(parsed);
            if (!value) return Refuse(res, 400, "a key of the value is not allowed");
            if (value->is_null()) value.reset();  // writing null deletes
        }
        const Verdict v = MayWrite(caller, *path, value ? &*value : nullptr);
        if (Refused(res, v)) return;
        if (!v.claim.empty()) {
            const StoreResult claim = store.ClaimName(caller.account, v.claim);
            if (claim.status == StoreStatus::Taken)
                return Refuse(res, 403, "the name '" + v.claim + "' is held by another account");
            if (!claim.Ok()) return StoreFailed(res, claim.error);
        }
        const ServiceResult r = value ? store.Set(*path, *value) : store.Delete(*path);
        if (!r.Ok()) return StoreFailed(res, r.error);
        Send(res, 200, Json::object());
    }

    void Object(const httplib::Request& req, httplib::Response& res) {
        Caller caller;
        if (!Authenticate(req, res, caller)) return;
        const auto name = ObjectName(req, res);
        if (!name || Refused(res, MayUseObject(caller, *name))) return;
        if (req.method == "PUT") {
            if (req.body.size() > kMaxFileStoreBytes)
                return Refuse(res, 413, "the object is larger than the store takes");
            const StoreResult r = store.PutObject(*name, req.body);
            if (!r.Ok()) return StoreFailed(res, r.error);
            return Send(res, 200, Json::object());
        }
        if (req.method == "DELETE") {
            const StoreResult r = store.DeleteObject(*name);
            if (r.status == StoreStatus::Missing)
                return Refuse(res, 404, "no object named " + *name);
            if (!r.Ok()) return StoreFailed(res, r.error);
            return Send(res, 200, Json::object());
        }
        std::string bytes;
        const StoreResult r = store.GetObject(*name, bytes);
        if (r.status == StoreStatus::Missing) return Refuse(res, 404, "no object named " + *name);
        if (!r.Ok()) return StoreFailed(res, r.error);
        res.status = 200;
        res.set_content(std::move(bytes), "application/octet-stream");
    }

    // A new session of `account` ("" anonymous), answered with its token.
    void Open(httplib::Response& res, const std::string& account) {
        const std::string token = RandomToken();
        const std::int64_t ends = Seconds(clock) + settings.sessionSeconds;
        const StoreResult r = store.AddSession(TokenHash(token), account, ends);
        if (!r.Ok()) return StoreFailed(res, r.error);
        if (++signIns % 256 == 0) store.EndStaleSessions(Seconds(clock));
        Send(res, 200, Json{{"token", token}, {"account", account}, {"expiresAt", ends}});
    }

    // The secret checked against the account's, or the account registered with it.
    bool Admit(httplib::Response& res, const std::string& account, const std::string& secret) {
        std::string hash;
        StoreResult r = store.AccountSecret(account, hash);
        if (r.status == StoreStatus::Missing) {
            std::optional<std::string> made;
            {
                const std::lock_guard turn(hashing);
                made = HashSecret(secret);
            }
            if (!made) {
                Refuse(res, 503, "the server lacks the memory to keep a secret");
                return false;
            }
            r = store.AddAccount(account, *made);
            if (r.Ok()) return true;
            if (r.status == StoreStatus::Taken)  // registered meanwhile by another request
                r = store.AccountSecret(account, hash);
        }
        if (!r.Ok()) {
            StoreFailed(res, r.error);
            return false;
        }
        bool same = false;
        {
            const std::lock_guard turn(hashing);
            same = VerifySecret(hash, secret);
        }
        if (!same) Refuse(res, 401, "the secret is not this account's");
        return same;
    }

    void SignIn(const httplib::Request& req, httplib::Response& res) {
        const Json body = Json::parse(req.body, nullptr, false);
        const auto text = [&body](const char* key) -> const std::string* {
            if (!body.is_object() || !body.contains(key) || !body[key].is_string()) return nullptr;
            return &body[key].get_ref<const std::string&>();
        };
        const std::string* account = text("account");
        const std::string* secret = text("secret");
        if (!account || !secret)
            return Refuse(res, 400, "a sign-in names an account and its secret");
        if (account->find(',') != std::string::npos ||
            !IsPlayerName(wire::EncodeAccountKey(*account)))
            return Refuse(res, 400, "'" + *account + "' cannot be an account key");
        if (secret->size() < kMinSecret || secret->size() > kMaxSecret)
            return Refuse(res, 400, "a secret is 16 to 1024 characters");
        tNote.account = *account;
        if (!Admit(res, *account, *secret)) return;
        if (const std::string* previous = text("previous")) {
            SessionOwner was;
            if (store.FindSession(TokenHash(*previous), Seconds(clock), was).Ok() &&
                !was.account.empty() && was.account != *account)
                store.PassName(was.account, *account);
        }
        Open(res, *account);
    }

    void Routes() {
        server.Get("/healthz", [](const httplib::Request&, httplib::Response& res) {
            Send(res, 200, Json{{"status", "alive"}});
        });
        server.Get("/readyz", [this](const httplib::Request&, httplib::Response& res) {
            if (stopping) return Refuse(res, 503, "stopping");
            if (!store.Ready()) return Refuse(res, 503, "the store does not answer");
            Send(res, 200, Json{{"status", "ready"}});
        });
        server.Post("/v1/signin", [this](const httplib::Request& req, httplib::Response& res) {
            SignIn(req, res);
        });
        server.Post("/v1/signin/anonymous",
                    [this](const httplib::Request&, httplib::Response& res) { Open(res, ""); });
        server.Post("/v1/signout", [this](const httplib::Request& req, httplib::Response& res) {
            Caller caller;
            if (!Authenticate(req, res, caller)) return;
            const std::string header = req.get_header_value("Authorization");
            const StoreResult r = store.EndSession(TokenHash(header.substr(7)));
            if (!r.Ok()) return StoreFailed(res, r.error);
            Send(res, 200, Json::object());
        });
        const std::string db = R"(/v1/db(/.*)?)";
        server.Get(db, [this](const httplib::Request& req, httplib::Response& res) {
            GetValue(req, res);
        });
        server.Put(db, [this](const httplib::Request& req, httplib::Response& res) {
            Write(req, res, false);
        });
        server.Delete(db, [this](const httplib::Request& req, httplib::Response& res) {
            Write(req, res, true);
        });
        const std::string files = R"(/v1/files/.*)";
        const auto object = [this](const httplib::Request& req, httplib::Response& res) {
            Object(req, res);
        };
        server.Get(files, object);
        server.Put(files, object);
        server.Delete(files, object);
    }

    CloudStore& store;
    const ServerSettings settings;
    const WallClock& clock;
    LogLine log;
    Listener server;
    // Argon2id takes 19 MiB a hash: four at a time.
    std::counting_semaphore<4> hashingSlots{4};
    struct Turn {
        std::counting_semaphore<4>& s;
        void lock() { s.acquire(); }
        void unlock() { s.release(); }
    } hashing{hashingSlots};
    std::atomic<std::uint64_t> signIns{0};
    std::atomic<bool> stopping{false};
    std::atomic<bool> serving{false};
};

CloudServer::CloudServer(CloudStore& store, ServerSettings settings, const WallClock& clock,
                         LogLine log)
    : impl_(std::make_unique<Impl>(store, std::move(settings), clock, std::move(log))) {}

CloudServer::~CloudServer() {
    Stop();
}

std::optional<int> CloudServer::Bind(std::string& problem) {
    const ServerSettings& s = impl_->settings;
    int port = s.port;
    if (port == 0) {
        port = impl_->server.bind_to_any_port(s.host);
    } else if (!impl_->server.bind_to_port(s.host, port)) {
        port = -1;
    }
    if (port < 0) {
        problem = "cannot listen on " + s.host + ":" + std::to_string(s.port);
        return std::nullopt;
    }
    impl_->server.WidenQueue();
    impl_->store.EndStaleSessions(Seconds(impl_->clock));
    return port;
}

void CloudServer::Serve() {
    impl_->serving = true;
    if (!impl_->stopping) impl_->server.listen_after_bind();
    impl_->serving = false;
}

void CloudServer::Stop() {
    impl_->stopping = true;
    if (!impl_->serving) return;
    // Serve may not be listening yet: stopping before it does would be lost.
    while (impl_->serving && !impl_->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    impl_->server.stop();
}

}  // namespace spades

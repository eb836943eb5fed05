// spades-cloud: the operators' side of the cloud: the local cloud that every profile of the
// machine shares, or a cloud server (--cloud URL[,URL...], with the operator token), and the
// server itself.
//   admin show                 every operators' value, and the weeks with prize tables of their
//                              own
//   admin set KEY FILE         writes the JSON in FILE at KEY, checked for its place first:
//                              WeeklyChallenge, "WeeklyChallengeReward DD-MM-YYYY" (the Sunday
//                              the week ends on) or "WeeklyChallengeReward Default",
//                              EventEndDate, CurrentEvent, ForceUpdate, CurrentVersion
//   admin seed [--seed FILE]   writes the starting values (assets/cloud-seed.json) again, the
//                              event ending eventDays from now
//   leaderboard weekly [--week DD-MM-YYYY] | event [--top N]
//                              the board's rows, best first (the running week by default)
//   serve [--db sqlite:FILE | --db postgresql://...] [--host H] [--port N] ...
//                              the cloud server (server/CloudServer.h) until SIGTERM or SIGINT
//   schema --db postgresql://...
//                              creates the PostgreSQL schema when missing
//   load --cloud URL[,URL...] [--players N] [--seconds S] [--pace-ms MS]
//                              simulated players writing scores and reading the top five;
//                              prints requests a second, latencies, failovers and what was lost
// --cloud-dir picks the folder (default $XDG_DATA_HOME/spades-cloud or
// ~/.local/share/spades-cloud); --cloud a cloud server instead. The operator token comes from
// --operator-token-file or SPADES_OPERATOR_TOKEN. Bad input gets one line on stderr and exit
// status 2; a cloud that cannot be read or written, status 1.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "CommandLine.h"
#include "online/ChallengeClock.h"
#include "online/CloudSeed.h"
#include "online/LeaderboardPaths.h"
#include "online/RemoteValues.h"
#include "platform/Assets.h"
#include "platform/Storage.h"
#include "platform/cloud/LocalCloud.h"
#include "platform/net/CloudClient.h"
#include "server/CloudServer.h"
#include "server/CloudStore.h"
#include "server/PostgresStore.h"

#include "CloudLoad.h"

namespace {

using namespace spades;
namespace fs = std::filesystem;

// Exit status for a cloud, store or server that fails. Rejected input leaves through Usage
// instead, so scripts can tell the two apart.
constexpr int kFailed = 1;
constexpr const char* kProgram = "spades-cloud";

int Usage(const std::string& line) {
    return cli::Usage(kProgram, line);
}

// Prints one line and hands back the status, so callers can write "return Failed(...)" at the
// point where they give up.
int Failed(const std::string& line) {
    std::cerr << kProgram << ": " << line << "\n";
    return kFailed;
}

// The three blocking requests the admin and leaderboard commands are written against, so those
// commands need not know which cloud answers. Failure comes back inside the result, and callers
// check Ok() before using a value. The destructor is virtual because main owns the object through
// a pointer to this base.
class Cloud {
  public:
    virtual ~Cloud() = default;
    virtual CloudSnapshot Get(std::string_view path) = 0;
    virtual CloudSnapshot Query(std::string_view path, const CloudQuery& q) = 0;
    virtual ServiceResult Set(std::string_view path, Json value) = 0;
};

// The local cloud, answering each request before the next is made.
class LocalFolder final : public Cloud {
  public:
    // The members are passed by reference and are built in declaration order, so replies_, loop_
    // and clock_ must stay declared above cloud_. Work::AtOnce goes with the single Frame() after
    // each request below.
    explicit LocalFolder(const fs::path& dir)
        : cloud_(replies_, loop_, clock_, dir, {}, LocalCloud::Work::AtOnce) {}

    CloudSnapshot Get(std::string_view path) override {
        CloudSnapshot got;
        // The callback writes into a local by reference, so it has to run before this method
        // returns. The Frame() call below is what delivers the queued reply, and without it the
        // caller would get the default-constructed snapshot.
        cloud_.Database().Get(path, [&got](const CloudSnapshot& s) { got = s; });
        loop_.Frame();
        return got;
    }
    CloudSnapshot Query(std::string_view path, const CloudQuery& q) override {
        CloudSnapshot got;
        cloud_.Database().Query(path, q, [&got](const CloudSnapshot& s) { got = s; });
        loop_.Frame();
        return got;
    }
    ServiceResult Set(std::string_view path, Json value) override {
        ServiceResult got;
        cloud_.Database().Set(path, std::move(value), [&got](const ServiceResult& r) { got = r; });
        loop_.Frame();
        return got;
    }

  private:
    // Order matters here: the loop refers to the clock, the reply queue to the loop, and the cloud
    // to all three. Destruction runs the other way, so the cloud goes first while what it refers
    // to still exists.
    VirtualClock clock_;
    FrameLoop loop_{clock_};
    ReplyQueue replies_{loop_};
    LocalCloud cloud_;
};

// A cloud server, through the client the game uses, with the operator token.
class Server final : public Cloud {
  public:
    // clock_ is declared before client_, so it is already built when the client receives it.
    explicit Server(CloudClientSettings settings) : client_(std::move(settings), clock_) {}

    CloudSnapshot Get(std::string_view path) override {
        const auto keys = ParseCloudPath(path);
        // A path that does not parse becomes an ordinary failed snapshot with no value, and no
        // request is made. Callers therefore handle it the same way as a failure of the server.
        if (!keys) return {ServiceResult::Failure("a key of the path is not allowed"), {}};
        return client_.Get(*keys);
    }
    CloudSnapshot Query(std::string_view path, const CloudQuery& q) override {
        const auto keys = ParseCloudPath(path);
        if (!keys) return {ServiceResult::Failure("a key of the path is not allowed"), {}};
        return client_.Query(*keys, q);
    }
    ServiceResult Set(std::string_view path, Json value) override {
        const auto keys = ParseCloudPath(path);
        if (!keys) return ServiceResult::Failure("a key of the path is not allowed");
        // Both the path and the keys inside the value are checked before the client is called, so
        // a bad key anywhere in the JSON stops the whole write. What is sent is the converted
        // tree, not the value as it was passed in.
        const auto tree = CloudTreeForm(value);
        if (!tree) return ServiceResult::Failure("a key of the value is not allowed");
        return client_.Set(*keys, *tree);
    }

  private:
    RealClock clock_;
    CloudClient client_;
};

// The trailing space is part of the prefix: the week's date or the word Default follows it
// directly.
constexpr std::string_view kPrizePrefix = "WeeklyChallengeReward ";

int Show(Cloud& cloud) {
    // One read of the root fetches everything, so all the printed values come from the same
    // snapshot rather than from one request per key.
    const CloudSnapshot root = cloud.Get("");
    if (!root.Ok()) return Failed(root.error);
    const Json& tree = root.value;
    for (const std::string_view key :
         {RemotePaths::WeeklyChallenge, RemotePaths::EventEndDate, RemotePaths::CurrentEvent,
          RemotePaths::ForceUpdate, RemotePaths::CurrentVersion, kDefaultWeeklyRewardPath}) {
        const std::string k(key);
        // The contains test comes first because operator[] on a const Json must not be given a
        // missing key. It is also false when the tree is not an object, so an empty cloud prints
        // "(none)" on each of these lines.
        std::cout << k << ": " << (tree.contains(k) ? tree[k].dump() : "(none)") << "\n";
    }
    // Picks out the weeks with a prize table of their own. The rfind with position 0 is a
    // starts-with test, and the default table, which has the same prefix, is skipped because the
    // loop above has already printed it.
    if (tree.is_object())
        for (const auto& [key, value] : tree.items())
            if (key.rfind(kPrizePrefix, 0) == 0 && key != kDefaultWeeklyRewardPath)
                std::cout << key << ": " << value.dump() << "\n";
    return 0;
}

// Each check returns before the write, so the cloud is touched only once the file has been read,
// parsed and accepted for this key. Problems with the file or key give the usage status, a refused
// write the failure status.
int Set(Cloud& cloud, const std::string& key, const std::string& file) {
    const ReadResult read = ReadTextFile(file);
    if (read.status != ReadStatus::Ok)
        return Usage(file + " cannot be read: " +
                     (read.status == ReadStatus::Missing ? "no such file" : read.error));
    const Json value = ParseJson(read.text);
    // ParseJson reports bad text through a discarded value, which has to be caught before
    // CheckOperatorValue looks at it.
    if (value.is_discarded()) return Usage(file + " is not JSON");
    std::string problem;
    if (!CheckOperatorValue(key, value, problem))
        return Usage("'" + key + "': " + file + " " + problem + "; nothing written");
    const ServiceResult r = cloud.Set(key, value);
    if (!r.Ok()) return Failed("'" + key + "' was not written: " + r.error);
    std::cout << "set " << key << "\n";
    return 0;
}

int Seed(Cloud& cloud, const std::string& file) {
    std::string problem;
    SystemWallClock clock;
    // The current time is passed in because the seed's event end is counted from now, so seeding
    // again later moves that end.
    const auto values = LoadCloudSeed(file, ChallengeNow(clock), problem);
    if (!values) return Usage(problem);
    // One write per key, not one transaction: the first failure stops the loop and the keys
    // already written stay. The "set" lines show how far it got, and running the command again
    // writes them all anew.
    for (const auto& [key, value] : values->items()) {
        const ServiceResult r = cloud.Set(key, value);
        if (!r.Ok()) return Failed("'" + key + "' was not written: " + r.error);
        std::cout << "set " << key << "\n";
    }
    return 0;
}

int Leaderboard(Cloud& cloud, const std::string& board, const std::string& week, int top) {
    std::string path(kNoelLeaderBoardPath);
    if (board == "weekly") {
        SystemWallClock clock;
        // Without --week the end of the running week is computed and is always present, so the
        // check below can only fail for a date the operator typed.
        auto end = week.empty() ? GetNextWeekDay(ChallengeNow(clock)) : ParseWeekDateKey(week);
        if (!end) return Usage("--week '" + week + "' is no DD-MM-YYYY date");
        path = WeeklyLeaderBoardPath(*end);
    } else if (!week.empty()) {
        return Usage("--week belongs to the weekly board");
    }
    CloudQuery q;
    q.orderByValue = true;
    // Zero means --top was not given and leaves the query unlimited. The order is by ascending
    // score, so the best N are the last N, hence limitToLast and not a limit from the start.
    if (top > 0) q.limitToLast = top;
    const CloudSnapshot s = cloud.Query(path, q);
    if (!s.Ok()) return Failed(s.error);
    std::vector<std::pair<std::string, Json>> rows;
    if (s.value.is_object())
        for (const auto& [name, score] : s.value.items())
            rows.emplace_back(name, score);
    std::cout << path << ": " << rows.size() << (rows.size() == 1 ? " player" : " players") << "\n";
    int rank = 0;
    // Walks the rows backwards because the highest score comes last: scores 10, 20, 30 print as 30
    // with rank 1, 20 with rank 2 and 10 with rank 3. Equal scores still get separate ranks, as
    // the counter goes up on each row.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        std::printf("%4d  %8s  %s\n", ++rank, it->second.dump().c_str(), it->first.c_str());
    return 0;
}

// The server until SIGTERM or SIGINT, which a thread of its own waits for (blocked in every
// other thread), so the server stops between requests, never inside one.
int Serve(const std::string& db, ServerSettings settings, int connections,
          const std::string& portFile) {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // This must come before anything that may start a thread, since new threads inherit the mask.
    // A thread with these signals unblocked could receive one, and the default action would end
    // the process at once instead of waking sigwait.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::mutex out;
    // Shared by this function, the stopper thread and the server. The lock keeps a line and its
    // newline together, and the flush lets a reader on a pipe see each line at once.
    const auto log = [&out](const std::string& line) {
        const std::lock_guard lock(out);
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    // Copied because settings is moved into the server below, while the event lambda goes on using
    // the name until the end. The host is copied further down for the same reason.
    const std::string name = settings.name;
    const auto event = [&](Json line) {
        if (!name.empty()) line["server"] = name;
        // The replace handler substitutes invalid UTF-8, for example in a name from the command
        // line. The default handler would throw while the line is being written.
        log(line.dump(-1, ' ', false, Json::error_handler_t::replace));
    };
    std::string problem;
    // Declared before the server, which holds a reference to it, so the store is destroyed after
    // the server.
    auto store = OpenCloudStore(db, connections, problem);
    if (!store) return Failed("the store cannot be opened: " + problem);
    SystemWallClock clock;
    const std::string host = settings.host;
    CloudServer server(*store, std::move(settings), clock, log);
    // Binding is separate from serving so that the real port is known first. With --port 0 this is
    // the one the system picked, and it is the value that goes to the port file and the
    // "listening" line.
    const auto port = server.Bind(problem);
    if (!port) return Failed(problem);
    // Written only after the bind has succeeded. A failure here can simply return, as the stopper
    // thread does not exist yet and needs no waking.
    if (!portFile.empty() && !WriteTextFileAtomic(portFile, std::to_string(*port) + "\n"))
        return Failed("cannot write " + portFile);
    // Declared before the thread that reads it, so it outlives that thread: the jthread is
    // destroyed first, and its destructor joins.
    std::atomic<bool> ended{false};
    std::jthread stopper([&] {
        int signal = 0;
        // Takes a pending SIGTERM or SIGINT synchronously, so the code after it is ordinary thread
        // code and may lock, allocate and log, which a signal handler must not do.
        sigwait(&stopSignals, &signal);
        if (ended) return;  // the server ended by itself
        event({{"event", "stopping"}, {"signal", signal == SIGTERM ? "SIGTERM" : "SIGINT"}});
        server.Stop();
    });
    // Only the part of db before the first colon is logged: "sqlite:/data/cloud.sqlite" gives
    // "sqlite". The rest, which for PostgreSQL can hold a user and host, stays out of the log.
    event({{"event", "listening"},
           {"host", host},
           {"port", *port},
           {"store", db.substr(0, db.find(':'))}});
    // Blocks until the server ends, either through Stop() from the stopper thread or by itself.
    server.Serve();
    event({{"event", "stopped"}});
    // Set before the signal below is sent, so a stopper still waiting sees it on waking and
    // returns without logging "stopping" or calling Stop().
    ended = true;
    // Wakes the stopper if no real signal has come. The signal is aimed at that one thread and is
    // blocked there, so it stays pending until sigwait takes it. Without it the jthread's
    // destructor would join a thread that waits forever, because a stop request does not interrupt
    // sigwait.
    pthread_kill(stopper.native_handle(), SIGTERM);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Library logging goes to stderr, which keeps stdout for results that may be piped or parsed.
    spdlog::set_default_logger(spdlog::stderr_color_mt(kProgram));
    spdlog::set_level(spdlog::level::warn);

    CLI::App app{
        "The operators' side of the Spades cloud: the operators' values and the leaderboards "
        "of the local cloud that every profile of this machine shares, or of a cloud server; "
        "the cloud server itself and its load test."};
    // Exactly one subcommand is required, here and again under admin. The dispatch at the end of
    // main relies on this to treat seed as the only case left.
    app.require_subcommand(1);
    // --cloud, --cloud-dir and the token's file may also follow the subcommand.
    app.fallthrough();
    std::string cloudDir, cloudUrls, tokenFile, key, file, board, week,
        seedFile = AssetDir() + "/" + kCloudSeedAsset;
    int top = 0;
    app.add_option("--cloud-dir", cloudDir,
                   "the cloud folder (default $XDG_DATA_HOME/spades-cloud or "
                   "~/.local/share/spades-cloud)");
    app.add_option("--cloud", cloudUrls,
                   "a cloud server instead, URL[,URL...] tried in turn (http://host:port)");
    app.add_option("--operator-token-file", tokenFile,
                   "the operator token's file (default: SPADES_OPERATOR_TOKEN)");
    CLI::App* admin = app.add_subcommand("admin", "the operators' values");
    admin->require_subcommand(1);
    CLI::App* show = admin->add_subcommand("show", "print every operators' value");
    CLI::App* set = admin->add_subcommand("set", "write the JSON of FILE at KEY, checked first");
    set->add_option("KEY", key,
                    "WeeklyChallenge, \"WeeklyChallengeReward DD-MM-YYYY\" (the Sunday the week "
                    "ends on), \"WeeklyChallengeReward Default\", EventEndDate, CurrentEvent, "
                    "ForceUpdate or CurrentVersion")
        ->required();
    set->add_option("FILE", file, "a JSON file with the value")->required();
    CLI::App* seed = admin->add_subcommand("seed", "write the starting values again");
    seed->add_option("--seed", seedFile, "the starting values (default: the game's)");
    CLI::App* leaderboard = app.add_subcommand("leaderboard", "print a board, best first");
    leaderboard->add_option("BOARD", board, "weekly or event")
        ->required()
        ->check(CLI::IsMember({"weekly", "event"}));
    leaderboard->add_option("--week", week,
                            "the week's end, DD-MM-YYYY (default: the running "
                            "week)");
    leaderboard->add_option("--top", top, "only the best N")->check(CLI::Range(1, 1000000));

    // db is bound to both serve and schema. Only schema requires it, so an empty string later on
    // means serve was run without --db.
    std::string db, portFile;
    ServerSettings server;
    // Kept outside ServerSettings because it goes to the store, not to the server. Request threads
    // and store connections are therefore set independently.
    int connections = 8;
    double sessionHours = 24;
    CLI::App* serve = app.add_subcommand("serve", "the cloud server, until SIGTERM or SIGINT");
    serve->add_option("--db", db,
                      "sqlite:FILE (default: cloud.sqlite of the cloud folder) or "
                      "postgresql://user@host:port/database");
    serve->add_option("--host", server.host, "the address to listen on (default 127.0.0.1)");
    serve->add_option("--port", server.port, "the port (default 8080; 0: any free one)")
        ->check(CLI::Range(0, 65535));
    serve->add_option("--port-file", portFile, "write the port listened on to this file");
    serve
        ->add_option("--threads", server.threads,
                     "requests answered at once, each holding a connection (default 256)")
        ->check(CLI::Range(1, 4096));
    serve->add_option("--db-connections", connections, "the store's connections (default 8)")
        ->check(CLI::Range(1, 256));
    serve
        ->add_option("--max-body-bytes", server.maxBodyBytes,
                     "the largest body taken (default 24 MiB)")
        ->check(CLI::Range(std::size_t{1024}, std::size_t{1} << 30));
    serve->add_option("--session-hours", sessionHours, "how long a sign-in lasts (default 24)")
        ->check(CLI::Range(0.001, 24.0 * 365));
    serve->add_option("--name", server.name, "the server's name in its log lines");
    CLI::App* schema = app.add_subcommand("schema", "create the PostgreSQL schema when missing");
    schema->add_option("--db", db, "postgresql://user@host:port/database")->required();
    LoadSettings load;
    std::string boardKind = "weekly";
    CLI::App* loadTest = app.add_subcommand(
        "load", "simulated players writing scores and reading the top five of a cloud server");
    loadTest->add_option("--players", load.players, "players at once (default 200)")
        ->check(CLI::Range(1, 2000));
    loadTest->add_option("--seconds", load.seconds, "how long (default 30)")
        ->check(CLI::Range(0.1, 600.0));
    loadTest
        ->add_option("--pace-ms", load.paceMs, "a player's pause after each request (default 50)")
        ->check(CLI::Range(0, 60000));
    loadTest
        ->add_option("--max-requests", load.maxRequests,
                     "stop after this many requests in all (default 2,000,000)")
        ->check(CLI::Range(std::int64_t{1}, std::int64_t{100'000'000}));
    loadTest->add_option("--board", boardKind, "weekly (the running week's) or event")
        ->check(CLI::IsMember({"weekly", "event"}));
    // Zero leaves the latency check off, so by default a slow run does not fail.
    double requireP99 = 0;
    loadTest->add_option("--require-read-p99-ms", requireP99,
                         "exit 1 when the top five's 99th percentile is above this");
    // The option variables hold the user's input only after this call. A returned value is the
    // exit status to end with.
    if (const auto stop = cli::Parse(app, argc, argv, kProgram)) return *stop;

    std::string problem;
    // Loaded for every subcommand, so a token file that cannot be used ends the run before any
    // work starts, even for commands that do not use the token.
    const auto token = LoadOperatorToken(tokenFile, problem);
    if (!token) return Usage(problem);
    std::optional<std::vector<std::string>> urls;
    if (!cloudUrls.empty()) {
        urls = ParseCloudUrls(cloudUrls, problem);
        if (!urls) return Usage("--cloud: " + problem);
    }
    if (*schema) {
        if (!CreatePostgresSchema(db, problem)) return Failed(problem);
        std::cout << "the schema is in place\n";
        return 0;
    }
    // May be empty when no home folder is known. That is an error only in the branches that need a
    // folder, so serve with --db, or any command with --cloud, still runs.
    const auto dir = cloudDir.empty() ? DefaultCloudDir() : std::optional<fs::path>(cloudDir);
    if (*serve) {
        if (urls) return Usage("serve is the server: no --cloud");
        if (db.empty()) {
            if (!dir) return Usage("no cloud folder: HOME is not set; pass --db");
            db = "sqlite:" + (*dir / LocalCloud::kDatabaseFile).string();
        }
        server.operatorToken = *token;
        // Hours become whole seconds, with the fraction dropped: 24 gives 86400, and the smallest
        // value accepted, 0.001, is 3.6 and gives 3. The lower bound of the option thus keeps the
        // result above zero.
        server.sessionSeconds = static_cast<std::int64_t>(sessionHours * 3600);
        return Serve(db, std::move(server), connections, portFile);
    }
    if (*loadTest) {
        if (!urls) return Usage("load needs --cloud URL[,URL...]");
        load.urls = *urls;
        SystemWallClock clock;
        // The board is fixed once, before the run, so a test that crosses the end of a week keeps
        // using the board it started on.
        load.board = boardKind == "event"
                         ? std::string(kNoelLeaderBoardPath)
                         : WeeklyLeaderBoardPath(GetNextWeekDay(ChallengeNow(clock)));
        const LoadReport report = RunLoad(load);
        std::cout << FormatReport(report);
        // The report is printed before this test, so the numbers are there even when the run
        // fails. A single lost write is enough for the failure status.
        if (!report.problem.empty() || report.lost > 0) return kFailed;
        // Strictly above: a p99 equal to the limit passes.
        if (requireP99 > 0 && report.reads.p99Ms > requireP99) {
            std::cout << "the top five's p99 is above " << requireP99 << " ms\n";
            return kFailed;
        }
        return 0;
    }
    std::unique_ptr<Cloud> cloud;
    // --cloud wins over --cloud-dir when both are given. From here on the commands see only the
    // Cloud interface.
    if (urls) {
        CloudClientSettings settings;
        settings.urls = *urls;
        settings.operatorToken = *token;
        cloud = std::make_unique<Server>(std::move(settings));
    } else {
        if (!dir) return Usage("no cloud folder: HOME is not set; pass --cloud-dir");
        cloud = std::make_unique<LocalFolder>(*dir);
    }
    if (*leaderboard) return Leaderboard(*cloud, board, week, top);
    if (*show) return Show(*cloud);
    if (*set) return Set(*cloud, key, file);
    // Serve, schema and load have returned by now, as have leaderboard, show and set, so admin
    // seed is what remains. A new subcommand needs its own branch above this line, or it would
    // write the starting values.
    return Seed(*cloud, seedFile);
}

/*
 * Runs one thread per simulated player against the cloud servers, then merges what the threads
 * measured and checks that acknowledged scores survived. The threads share a start gate and an
 * atomic request budget, while each fills a result slot of its own. RunLoad joins them before it
 * reads the slots, so the slots need no lock. Only then does a fresh client read the whole board,
 * and the report is formatted from the merged figures.
 */
#include "CloudLoad.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <latch>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "platform/Random.h"
#include "platform/net/Secrets.h"

namespace spades {

namespace {

using Steady = std::chrono::steady_clock;

// Filled by one player's thread and read after it is joined. The vectors hold successful requests
// only; failures are counted apart and do not distort the latencies.
struct PlayerRun {
    std::vector<std::int64_t> writeUs, readUs, signInUs;
    std::int64_t writeFailed = 0, readFailed = 0, signInFailed = 0;
    std::string name;
    std::int64_t acked = 0;  // the last score the server acknowledged, 0: none
    std::uint64_t failovers = 0;
};

std::int64_t Since(Steady::time_point t) {
    return std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - t).count();
}

Latencies Summary(std::vector<std::int64_t> us, std::int64_t failed) {
    Latencies l;
    l.count = static_cast<std::int64_t>(us.size());
    l.failed = failed;
    // Without samples the figures stay 0; going on would wrap size() - 1 and read the back of an
    // empty vector.
    if (us.empty()) return l;
    std::sort(us.begin(), us.end());
    const auto at = [&us](double share) {
        // Rounds to the nearest sample rather than interpolating: for 200 samples p99 is 0.99 *
        // 199 = 197.01, so index 197, the third largest.
        const auto i = static_cast<std::size_t>(share * static_cast<double>(us.size() - 1) + 0.5);
        return static_cast<double>(us[i]) / 1000.0;
    };
    l.p50Ms = at(0.50);
    l.p99Ms = at(0.99);
    l.maxMs = static_cast<double>(us.back()) / 1000.0;
    return l;
}

CloudClientSettings ClientSettings(const LoadSettings& s, int player) {
    CloudClientSettings c;
    // Each player starts on its own server, in turn.
    for (std::size_t i = 0; i < s.urls.size(); ++i)
        c.urls.push_back(s.urls[(i + static_cast<std::size_t>(player)) % s.urls.size()]);
    // A seed per player keeps the clients from drawing the same random sequence.
    c.seed = s.seed + static_cast<std::uint64_t>(player);
    return c;
}

// The time the scores start: when every player has signed in.
struct Start {
    explicit Start(int players, double s) : signedIn(players), seconds(s) {}
    std::latch signedIn;
    Steady::time_point end{};
    std::once_flag once;
    double seconds = 0;
    Steady::time_point begin{};
    Steady::time_point End() {
        // The first thread past the latch fixes begin and end for all; the others wait for it and
        // get the same end. Calling this before the latch opens would count sign-in time as play.
        std::call_once(once, [this] {
            begin = Steady::now();
            end = begin + std::chrono::microseconds(static_cast<std::int64_t>(seconds * 1e6));
        });
        return end;
    }
};

void Play(const LoadSettings& s, int player, const std::string& run, Start& start,
          std::atomic<std::int64_t>& budget, PlayerRun& out) {
    RealClock clock;
    CloudClient client(ClientSettings(s, player), clock);
    Random random(s.seed * 7919 + static_cast<std::uint64_t>(player));
    out.name = "load-" + run + "-" + std::to_string(player);
    const CloudPath board{s.board};
    // The first owned write signs the player in and registers its name.
    const auto t0 = Steady::now();
    const bool named = client.Set({"PlayerID", out.name}, out.name).Ok();
    (named ? out.signInUs.push_back(Since(t0)) : void(++out.signInFailed));
    // A player whose sign-in failed must still arrive, or the latch would never open for the
    // others; it leaves just after.
    start.signedIn.arrive_and_wait();
    const Steady::time_point end = start.End();
    if (!named) return;
    // Players do not all start on the same millisecond.
    std::this_thread::sleep_for(std::chrono::milliseconds(random.Int(0, s.paceMs + 1)));
    std::int64_t score = 0;
    const CloudQuery topFive{true, std::nullopt, 5};
    // A round takes two requests, its write and its read, from the shared budget. fetch_sub
    // returns the value before the subtraction: a budget of 4 gives 4, 2, then 0, so two rounds
    // run in all.
    while (Steady::now() < end && budget.fetch_sub(2) > 0) {
        score += random.Int(1, 11);
        auto t = Steady::now();
        if (client.Set({s.board, out.name}, score).Ok()) {
            out.writeUs.push_back(Since(t));
            // Set only on success, while score keeps growing after a failure too. A failed write
            // may still have reached the server, which is why the read-back accepts a higher
            // score.
            out.acked = score;
        } else {
            ++out.writeFailed;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(s.paceMs));
        t = Steady::now();
        if (client.Query(board, topFive).Ok())
            out.readUs.push_back(Since(t));
        else
            ++out.readFailed;
        std::this_thread::sleep_for(std::chrono::milliseconds(s.paceMs));
    }
    out.failovers = client.Failovers();
}

}  // namespace

LoadReport RunLoad(const LoadSettings& s) {
    // Part of every player's name, so scores left on the board by an earlier run are not taken for
    // this one's.
    const std::string run = RandomToken().substr(0, 8);
    // Sized once before the threads start: they hold references to its elements, which a
    // reallocation would break.
    std::vector<PlayerRun> runs(static_cast<std::size_t>(s.players));
    std::atomic<std::int64_t> budget{s.maxRequests};
    Start start(s.players, s.seconds);
    {
        // Leaving this block joins the threads, as a jthread does in its destructor.
        std::vector<std::jthread> threads;
        for (int p = 0; p < s.players; ++p)
            threads.emplace_back(
                [&, p] { Play(s, p, run, start, budget, runs[static_cast<std::size_t>(p)]); });
    }
    LoadReport r;
    r.seconds = std::chrono::duration<double>(Steady::now() - start.begin).count();
    std::vector<std::int64_t> writes, reads, signIns;
    std::int64_t writeFailed = 0, readFailed = 0, signInFailed = 0;
    for (const PlayerRun& p : runs) {
        writes.insert(writes.end(), p.writeUs.begin(), p.writeUs.end());
        reads.insert(reads.end(), p.readUs.begin(), p.readUs.end());
        signIns.insert(signIns.end(), p.signInUs.begin(), p.signInUs.end());
        writeFailed += p.writeFailed;
        readFailed += p.readFailed;
        signInFailed += p.signInFailed;
        r.failovers += p.failovers;
    }
    // Successful writes and reads only; sign-ins happen before begin and are left out.
    r.requestsPerSecond = static_cast<double>(writes.size() + reads.size()) / r.seconds;
    r.writes = Summary(std::move(writes), writeFailed);
    r.reads = Summary(std::move(reads), readFailed);
    r.signIns = Summary(std::move(signIns), signInFailed);

    // Every acknowledged score, read back through any server.
    RealClock clock;
    CloudClient reader(ClientSettings(s, 0), clock);
    const CloudSnapshot all = reader.Query({s.board}, {true, std::nullopt, std::nullopt});
    if (!all.Ok()) {
        r.problem = "the board could not be read back: " + all.error;
        return r;
    }
    for (const PlayerRun& p : runs) {
        if (p.acked == 0) continue;
        ++r.acknowledged;
        const bool kept = all.value.is_object() && all.value.contains(p.name) &&
                          all.value[p.name].is_number_integer() &&
                          all.value[p.name].get<std::int64_t>() >= p.acked;
        if (!kept) ++r.lost;
    }
    return r;
}

std::string FormatReport(const LoadReport& r) {
    const auto line = [](const char* what, const Latencies& l) {
        return fmt::format(
            "{:<9} {:>8} done {:>6} failed   p50 {:7.2f} ms   p99 {:7.2f} ms   max {:8.2f} ms\n",
            what, l.count, l.failed, l.p50Ms, l.p99Ms, l.maxMs);
    };
    std::string out = fmt::format("{:.1f} s, {:.0f} requests/s, {} failovers\n", r.seconds,
                                  r.requestsPerSecond, r.failovers);
    out += line("sign-in", r.signIns) + line("write", r.writes) + line("top five", r.reads);
    // After a failed read-back both numbers are still 0, so they mean something only when no
    // problem line follows.
    out += fmt::format("acknowledged scores: {} players, lost: {}\n", r.acknowledged, r.lost);
    if (!r.problem.empty()) out += r.problem + "\n";
    return out;
}

}  // namespace spades

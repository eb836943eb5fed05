// spades-sim: runs matches of the real match controller on virtual time with every seat
// driven by the computer players, and prints a summary. The same arguments and seed give
// byte-identical output; the throughput figure goes to stderr so it never breaks that.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "CommandLine.h"
#include "match/MatchSettings.h"
#include "platform/Assets.h"
#include "sim/MatchRunner.h"

namespace {

using namespace spades;

// Hands back the process exit status, so a failed check in main can print its line and leave in a
// single return.
int Usage(const std::string& line) {
    return cli::Usage("spades-sim", line);
}

// Builds the list from the name table, so a mode added there shows up here too. Numbers start at
// 0, hence the count minus one at the end.
std::string AllModes() {
    std::string all;
    for (int i = 0; i < kGameModeCount; ++i) {
        if (i) all += ", ";
        all += std::string(kGameModeNames[static_cast<std::size_t>(i)]);
    }
    return all + " (or 0 to " + std::to_string(kGameModeCount - 1) + ")";
}

// The carriage return makes each bar overwrite the last one; the newline comes only at the end.
// Needs total above 0 and done no larger than total, or the count of dots would go negative.
void DrawProgress(int done, int total) {
    const int width = 40;
    // Widened because 40 * done overflows a 32-bit int past about 53 million, and up to 100000000
    // matches are allowed. With 50 of 200 done, 10 of the 40 cells are filled.
    const int filled = static_cast<int>(static_cast<long long>(width) * done / total);
    std::fprintf(stderr, "\r[%s%s] %d/%d",
                 std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(width - filled), '.').c_str(), done, total);
    if (done == total) std::fputc('\n', stderr);
}

}  // namespace

int main(int argc, char** argv) {
    // The default logger writes to stdout, where the summary goes, so messages below warning are
    // held back.
    spdlog::set_level(spdlog::level::warn);
    CLI::App app{"Runs simulated Spades matches with computer players in every seat."};
    std::string mode = "ClassicSolo", bots = "Lv5,Lv5,Lv5", human = "Lv5", logPath;
    std::string settingsPath = AssetDir() + "/settings.json";
    // Kept as long long so that the range checks below see the number as typed, before it is
    // narrowed to int.
    long long target = 250, limitRound = 5, matches = 1, coachBudget = kDefaultCoachBudget;
    // hardware_concurrency may return 0 when the core count is unknown.
    long long jobs = std::max(1u, std::thread::hardware_concurrency());
    std::uint64_t seed = 1;
    bool json = false, progress = false;
    app.add_option("--mode", mode, "rule variant, by name or number");
    app.add_option("--bots", bots, "players of computer seats 1, 2, 3 (Lv1..Lv5, Expert)");
    app.add_option("--human", human, "player driving seat 0 (Lv1..Lv5, Expert)");
    app.add_option("--coach-budget", coachBudget, "playouts per decision of an Expert seat");
    app.add_option("--target", target, "score that ends the match");
    app.add_option("--limit-round", limitRound, "rounds of a flashMode match");
    app.add_option("--matches", matches, "number of matches");
    app.add_option("--seed", seed, "seed of the run");
    app.add_option("--jobs", jobs,
                   "threads playing matches (default: the machine's cores); the output is the "
                   "same for any number");
    app.add_option("--settings", settingsPath, "match settings file (nilBonus)");
    app.add_option("--log", logPath, "write one JSON line per match to FILE");
    app.add_flag("--json", json, "print the summary as one JSON object");
    app.add_flag("--progress", progress, "show a progress bar on stderr");
    if (const auto stop = cli::Parse(app, argc, argv, "spades-sim")) return *stop;

    SimOptions options;
    const auto parsedMode = ParseGameMode(mode);
    if (!parsedMode) return Usage("--mode '" + mode + "' is not a mode; allowed: " + AllModes());
    options.mode = *parsedMode;
    const auto botPlayers =
        cli::ParseThree<SeatPlayer>(bots, SeatPlayer::Parse, "Lv1 to Lv5, Expert");
    // The variant holds either the complaint or the three players; once the string is ruled out,
    // std::get cannot throw.
    if (const auto* wrong = std::get_if<std::string>(&botPlayers)) return Usage(*wrong);
    options.bots = std::get<std::array<SeatPlayer, 3>>(botPlayers);
    const auto humanPlayer = SeatPlayer::Parse(human);
    if (!humanPlayer)
        return Usage("--human '" + human + "' is not a strength; allowed: Lv1 to Lv5, Expert");
    options.human = *humanPlayer;
    if (coachBudget < 1 || coachBudget > 1000000)
        return Usage("--coach-budget " + std::to_string(coachBudget) +
                     " is out of range; allowed: 1 to 1000000");
    options.coachBudget = static_cast<int>(coachBudget);
    if (target < 1 || target > 99999998)
        return Usage("--target " + std::to_string(target) +
                     " is out of range; allowed: 1 to 99999998");
    if (limitRound < 1 || limitRound > 1000)
        return Usage("--limit-round " + std::to_string(limitRound) +
                     " is out of range; allowed: 1 to 1000");
    if (matches < 1 || matches > 100000000)
        return Usage("--matches " + std::to_string(matches) +
                     " is out of range; allowed: 1 to 100000000");
    if (jobs < 1 || jobs > 1024)
        return Usage("--jobs " + std::to_string(jobs) + " is out of range; allowed: 1 to 1024");
    // These casts lose nothing, as the checks above keep the values well inside int.
    options.target = static_cast<int>(target);
    options.limitRound = static_cast<int>(limitRound);
    options.matches = static_cast<int>(matches);
    options.seed = seed;
    options.nilBonus = MatchSettings::Read(Settings::Load(settingsPath)).nilBonus;

    std::ofstream log;
    // Opened only after every option has passed, since opening empties an existing log. With no
    // path the stream stays closed, and is_open() then serves as the "logging wanted" flag.
    if (!logPath.empty()) {
        log.open(logPath, std::ios::binary | std::ios::trunc);
        if (!log) return Usage("--log '" + logPath + "' cannot be written");
    }

    Summary summary;
    summary.mode = options.mode;
    const auto start = std::chrono::steady_clock::now();
    // Aims at roughly 200 redraws: 1000 matches give a step of 5. Below 200 the division gives 0,
    // which the modulo below could not take.
    const int step = std::max(1, options.matches / 200);
    // The callback changes the summary, log and bar without a lock, so it relies on calls that do
    // not overlap. Log order and the bar also depend on records arriving by rising match number.
    RunMatches(options, static_cast<int>(jobs), log.is_open(), [&](const MatchRecord& record) {
        const int i = record.match;
        summary.Add(record);
        if (log.is_open()) log << ToLogJson(record).dump() << '\n';
        // A failed match is still counted and logged, and the run carries on.
        if (record.outcome == MatchEnd::Error)
            std::cerr << "spades-sim: match " << i << " (seed " << record.seed
                      << "): " << record.error << "\n";
        // The second test draws the final bar when the total is no multiple of the step, as with
        // 1001 matches and a step of 5.
        if (progress && ((i + 1) % step == 0 || i + 1 == options.matches))
            DrawProgress(i + 1, options.matches);
    });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Stream errors stick, so one test after the flush also catches a write that failed earlier.
    // No summary is printed in that case.
    if (log.is_open()) {
        log.flush();
        if (!log) return Usage("--log '" + logPath + "': write failed");
    }

    std::cout << (json ? summary.ToJson(options).dump() + "\n" : summary.ToText());
    std::cerr << "matches/second "
              << static_cast<long long>(seconds > 0 ? options.matches / seconds : 0) << "\n";
    // Failed matches turn the status to 1 even though the summary was printed.
    return summary.errors ? 1 : 0;
}

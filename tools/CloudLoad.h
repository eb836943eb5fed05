#pragma once
// The load test of `spades-cloud load`: simulated players, each on a thread of its own with
// the game's cloud client (the same timeouts, rounds and failover), each signing in, taking a
// name and then, once every player has (so the scores run from one start), until the time is up or
// its share of the requests is made, writing a higher score to one leaderboard and reading its top
// five, pausing between the two as a player would. At the end every player's last acknowledged
// score is read back: one missing or lower counts as lost.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/CloudClient.h"

namespace spades {

struct LoadSettings {
    std::vector<std::string> urls;
    int players = 200;
    double seconds = 30;
    int paceMs = 50;  // between a player's requests
    std::int64_t maxRequests = 2'000'000;
    std::string board;  // the leaderboard written and read
    std::uint64_t seed = 1;
};

struct Latencies {
    std::int64_t count = 0;
    std::int64_t failed = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    double maxMs = 0;
};

struct LoadReport {
    double seconds = 0;  // from the start of the scores to the last request
    double requestsPerSecond = 0;
    Latencies writes, reads, signIns;
    std::uint64_t failovers = 0;
    std::int64_t acknowledged = 0;  // players with an acknowledged score
    std::int64_t lost = 0;          // of those, missing or lower in the database at the end
    std::string problem;            // the end's read-back failed
};

LoadReport RunLoad(const LoadSettings& settings);
std::string FormatReport(const LoadReport& report);

}  // namespace spades

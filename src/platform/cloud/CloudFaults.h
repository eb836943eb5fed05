#pragma once
// An unruly network between the game and its local cloud, for tests and for trying the game
// on a bad connection (--cloud-faults). Each request draws its fate when it is made, from a
// generator of its own, so one seed replays the same faults:
//
//   latency=MS or latency=MIN-MAX  each reply comes that many milliseconds after its request
//                                  (a range draws each one, so later requests may be answered
//                                  first)
//   loss=SHARE                     that share of requests is never answered: half of them are
//                                  lost on the way (not carried out), half are carried out and
//                                  their reply lost
//   reorder=SHARE                  that share of replies waits behind the next one delivered
//                                  (at most a second)
//   seed=N                         the generator's seed
//
// joined by commas: "latency=50-400,loss=0.1,reorder=0.2,seed=7". Shares are 0 to 1.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace spades {

struct CloudFaults {
    int minLatencyMs = 0;
    int maxLatencyMs = 0;
    double loss = 0;
    double reorder = 0;
    std::uint64_t seed = 1;

    bool Any() const { return maxLatencyMs > 0 || loss > 0 || reorder > 0; }
};

// nullopt, with what is wrong in `problem`, for a text that is not such a list.
std::optional<CloudFaults> ParseCloudFaults(std::string_view spec, std::string& problem);

}  // namespace spades

/*
 * Parses a comma-separated list of NAME=VALUE items into fault settings, starting from the
 * defaults. The name picks a helper that accepts a value only when its whole text is a number in
 * range. The first bad item ends the parse with nullopt, so half-read settings never leave here; a
 * name given twice keeps the last value.
 */
#include "platform/cloud/CloudFaults.h"

#include <charconv>
#include <cmath>

namespace spades {

namespace {

template <class T>
bool Number(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    const auto [at, err] = std::from_chars(text.data(), end, out);
    // Both checks are needed: from_chars stops at the first character it cannot use, so "50ms"
    // yields 50 with `at` short of `end`, and is refused.
    return err == std::errc() && at == end;
}

bool Share(std::string_view text, double& out) {
    return Number(text, out) && std::isfinite(out) && out >= 0 && out <= 1;
}

// At most a minute: a longer wait is no network, it is none.
bool Millis(std::string_view text, int& out) {
    return Number(text, out) && out >= 0 && out <= 60000;
}

}  // namespace

std::optional<CloudFaults> ParseCloudFaults(std::string_view spec, std::string& problem) {
    CloudFaults faults;
    if (spec.empty()) return faults;
    std::size_t at = 0;
    // `<=` makes a trailing comma count as one more, empty item: for "loss=0.1," `at` reaches 9,
    // the size, and the empty name is refused as unknown. After an item without a comma `at` is
    // size + 1 and the loop ends.
    while (at <= spec.size()) {
        const std::size_t comma = std::min(spec.find(',', at), spec.size());
        const std::string_view item = spec.substr(at, comma - at);
        at = comma + 1;
        const std::size_t eq = item.find('=');
        const std::string_view name = item.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? "" : item.substr(eq + 1);
        bool ok = false;
        if (name == "latency") {
            const std::size_t dash = value.find('-');
            if (dash == std::string_view::npos) {
                ok = Millis(value, faults.minLatencyMs);
                faults.maxLatencyMs = faults.minLatencyMs;
            } else {
                ok = Millis(value.substr(0, dash), faults.minLatencyMs) &&
                     Millis(value.substr(dash + 1), faults.maxLatencyMs) &&
                     faults.minLatencyMs <= faults.maxLatencyMs;
            }
        } else if (name == "loss") {
            ok = Share(value, faults.loss);
        } else if (name == "reorder") {
            ok = Share(value, faults.reorder);
        } else if (name == "seed") {
            ok = Number(value, faults.seed);
        } else {
            problem = "unknown cloud fault '" + std::string(name) +
                      "'; known: latency=MS[-MS], loss=SHARE, reorder=SHARE, seed=N";
            return std::nullopt;
        }
        if (!ok) {
            problem = "cloud fault '" + std::string(item) +
                      "' is not NAME=VALUE with milliseconds from 0 to 60000 (MIN-MAX rising), "
                      "a share from 0 to 1 or a whole-number seed";
            return std::nullopt;
        }
    }
    return faults;
}

}  // namespace spades

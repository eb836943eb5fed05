/*
 * Loads one JSON table and answers typed lookups from it, keeping the first fault in `fault_`
 * instead of reporting each one. The constructor parses the file; the lookups then go through
 * Member, which returns null once a fault stands, so they fall through to fallback values. Those
 * fallbacks carry no meaning, so results are to be used only after Finish, called last, has
 * returned true.
 */
#include "features/ContentTable.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/Storage.h"

namespace spades {

namespace {

// Weights of our own tables are whole percents or short fractions; this only absorbs the
// rounding of fractions added in floating point.
constexpr double kSumTolerance = 1e-3;

// std::to_string writes six decimals, so 99.5 arrives as "99.500000" and leaves as "99.5". The
// decimal point stops the erase: 100 becomes "100." and then "100", keeping its own zeros.
std::string Shown(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

ContentTable::ContentTable(const std::filesystem::path& file) : file_(file.filename().string()) {
    const ReadResult read = ReadTextFile(file);
    if (read.status != ReadStatus::Ok) {
        Fail("", "is not readable" + (read.error.empty() ? "" : " (" + read.error + ")"));
        return;
    }
    root_ = ParseJson(read.text);
    if (root_.is_discarded() || !root_.is_object()) Fail("", "is not a JSON object");
}

void ContentTable::Fail(std::string_view list, std::string_view why) {
    if (fault_) return;
    fault_ = list.empty() ? std::string(why) : "'" + std::string(list) + "' " + std::string(why);
}

const Json* ContentTable::Member(const char* name) {
    if (fault_) return nullptr;
    const auto it = root_.find(name);
    if (it == root_.end()) {
        Fail(name, "is missing");
        return nullptr;
    }
    return &*it;
}

double ContentTable::Number(const char* name, double lo, double hi) {
    const Json* value = Member(name);
    if (!value) return lo;
    // The type test has to come first, because get<double>() throws on a text value. Both bounds
    // are themselves allowed.
    if (!value->is_number() || value->get<double>() < lo || value->get<double>() > hi) {
        Fail(name, "must be a number from " + Shown(lo) + " to " + Shown(hi));
        return lo;
    }
    return value->get<double>();
}

std::string ContentTable::Text(const char* name) {
    const Json* value = Member(name);
    if (!value) return {};
    if (!value->is_string() || value->get<std::string>().empty()) {
        Fail(name, "must be a text that is not empty");
        return {};
    }
    return value->get<std::string>();
}

void ContentTable::CheckSum(const char* list, std::string_view what,
                            const std::vector<double>& weights) {
    const std::string part = what.empty() ? "" : " " + std::string(what);
    if (weights.empty()) return Fail(list, "has no entry" + part);
    double sum = 0;
    for (const double w : weights) {
        if (w < 0) return Fail(list, "has a negative weight" + part);
        sum += w;
    }
    // Three weights of 33.3333 add up to 99.9999 and pass; three of 33.3 add up to 99.9 and fail.
    if (std::fabs(sum - 100) > kSumTolerance)
        Fail(list, "weights" + part + " add up to " + Shown(sum) + ", not 100");
}

bool ContentTable::Finish(std::string_view feature) const {
    if (!fault_) return true;
    spdlog::error("{}: {}; the {} stays closed", file_, *fault_, feature);
    return false;
}

}  // namespace spades

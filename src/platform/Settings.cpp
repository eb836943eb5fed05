/*
 * Reads a JSON object and hands out its numbers, each checked against the caller's range and
 * replaced by the caller's default when refused. When a file or section gives no object, Load and
 * Section pass on an empty Json; the constructor turns that into missing_, and later lookups fall
 * back silently because the cause was already logged. Number and Integer share one check in
 * Accepted.
 */
#include "platform/Settings.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/Storage.h"

namespace spades {

namespace {

Settings Unreadable(std::string source, std::string_view why) {
    spdlog::warn("settings '{}' {}; every setting keeps its default", source, why);
    return Settings(Json(), std::move(source));
}

}  // namespace

Settings Settings::Load(const std::filesystem::path& file) {
    const ReadResult read = ReadTextFile(file);
    if (read.status != ReadStatus::Ok)
        return Unreadable(file.string(), read.status == ReadStatus::Missing
                                             ? "are missing"
                                             : "cannot be read (" + read.error + ")");
    Json root = ParseJson(read.text);
    if (!root.is_object()) return Unreadable(file.string(), "hold no JSON object");
    return Settings(std::move(root), file.string());
}

Settings::Settings(Json root, std::string source)
    : root_(std::move(root)), source_(std::move(source)), missing_(!root_.is_object()) {}

Settings Settings::Section(std::string_view key) const {
    // Names grow with each level, as in "file: outer: inner", so a log line shows where a key was
    // looked for.
    const std::string name = source_ + ": " + std::string(key);
    if (missing_) return Settings(Json(), name);
    const auto it = root_.find(key);
    if (it == root_.end() || !it->is_object()) {
        spdlog::warn("settings '{}' hold no '{}' object; its settings keep their defaults", source_,
                     key);
        return Settings(Json(), name);
    }
    // The section holds its own copy of the object and may outlive these settings.
    return Settings(*it, name);
}

std::optional<double> Settings::Accepted(std::string_view key, double lo, double hi, bool whole,
                                         double fallback) const {
    if (missing_) return std::nullopt;
    const auto it = root_.find(key);
    if (it == root_.end()) {
        spdlog::warn("settings '{}' have no '{}'; it stays {}", source_, key, fallback);
        return std::nullopt;
    }
    const bool number = it->is_number();
    const double v = number ? it->get<double>() : 0;
    // Both bounds are accepted. For a whole number 3.0 passes and 3.5 is refused; a value that
    // isn't a number fails whatever the range, so the 0 above is never returned for it.
    const bool fits =
        number && std::isfinite(v) && v >= lo && v <= hi && (!whole || v == std::floor(v));
    if (!fits) {
        spdlog::warn("settings '{}': '{}' is {}, not a{} number from {} to {}; it stays {}",
                     source_, key, it->dump(), whole ? " whole" : "", lo, hi, fallback);
        return std::nullopt;
    }
    return v;
}

double Settings::Number(std::string_view key, double fallback, double lo, double hi) const {
    return Accepted(key, lo, hi, false, fallback).value_or(fallback);
}

std::int32_t Settings::Integer(std::string_view key, std::int32_t fallback, std::int32_t lo,
                               std::int32_t hi) const {
    const auto v = Accepted(key, lo, hi, true, fallback);
    // The cast can't overflow or lose anything: Accepted has checked that the value is whole and
    // lies between two 32-bit bounds.
    return v ? static_cast<std::int32_t>(*v) : fallback;
}

}  // namespace spades

#pragma once
// The shipped settings file (assets/settings.json): one JSON object of the game's tunable
// numbers. The application (and the simulator) reads it once at start-up and hands it to each
// part that takes keys from it; a part asks for each of its numbers with its default and the
// range it accepts. A value that is missing, not a number or out of range is refused with one
// log line and the default stays; a file that cannot be read gives one line and every default.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/JsonRecord.h"

namespace spades {

class Settings {
  public:
    static Settings Load(const std::filesystem::path& file);
    // Settings of a JSON object; `source` names it in the log lines.
    Settings(Json root, std::string source);

    // The object under `key`, for a part whose numbers sit in a section of their own.
    Settings Section(std::string_view key) const;
    // The number at `key` when it lies in [lo, hi]; otherwise `fallback`.
    double Number(std::string_view key, double fallback, double lo, double hi) const;
    // The same for a whole number; a fraction is refused too.
    std::int32_t Integer(std::string_view key, std::int32_t fallback, std::int32_t lo,
                         std::int32_t hi) const;

  private:
    // The value at `key` when it is a number in [lo, hi]; nullopt, with one line, otherwise.
    std::optional<double> Accepted(std::string_view key, double lo, double hi, bool whole,
                                   double fallback) const;

    Json root_;
    std::string source_;
    // Nothing of it could be read, which its one line said: its keys keep their defaults
    // without a line each.
    bool missing_ = false;
};

}  // namespace spades

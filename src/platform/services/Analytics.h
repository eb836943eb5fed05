#pragma once
// The analytics service: named usage events with a few named parameters. Nothing answers;
// an event the service cannot take is lost. The analytics manager logs through it.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/DateTime.h"
#include "platform/FileWriter.h"

namespace spades {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::int64_t, double, std::string> value;
};

class AnalyticsSink {
  public:
    virtual ~AnalyticsSink() = default;
    virtual void LogEvent(std::string_view name, std::span<const AnalyticsParameter> params) = 0;
};

// What a player has until an analytics service exists: each event is one JSON line added to
// a file of the data folder, {"time":"2024-03-17 10:05:42","event":"NormalWin","params":
// {"a":1}}, by the background writer. Lines are only ever added, so a crash can tear only the
// last one; a reader skips a line that is not JSON.
class JsonLinesAnalytics final : public AnalyticsSink {
  public:
    static constexpr std::string_view kFileName = "analytics.jsonl";

    JsonLinesAnalytics(std::filesystem::path file, FileWriter& writer, const WallClock& clock)
        : file_(std::move(file)), writer_(writer), clock_(clock) {}

    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> params) override;

  private:
    std::filesystem::path file_;
    FileWriter& writer_;
    const WallClock& clock_;
};

}  // namespace spades

#pragma once
// The analytics service: named usage events with a few named parameters. Nothing answers;
// an event the service cannot take is lost. The analytics manager logs through it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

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

// What a player has until an analytics service exists: each event is a debug log line.
class DebugLogAnalytics final : public AnalyticsSink {
  public:
    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> params) override;
};

}  // namespace spades

#include "platform/services/Analytics.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace spades {

void DebugLogAnalytics::LogEvent(std::string_view name,
                                 std::span<const AnalyticsParameter> params) {
    std::string line(name);
    for (const AnalyticsParameter& p : params)
        std::visit([&](const auto& v) { line += fmt::format(" {}={}", p.name, v); }, p.value);
    spdlog::debug("analytics: {}", line);
}

}  // namespace spades

#include "platform/services/Analytics.h"

#include "platform/JsonRecord.h"

namespace spades {

void JsonLinesAnalytics::LogEvent(std::string_view name,
                                  std::span<const AnalyticsParameter> params) {
    Json line = Json::object();
    line["time"] = FormatDateTime(clock_.Now());
    line["event"] = std::string(name);
    Json& values = line["params"] = Json::object();
    for (const AnalyticsParameter& p : params)
        std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
    // Escaped control characters keep an event on its line; bytes that are not UTF-8 become
    // replacement characters instead of failing.
    writer_.Append(file_, line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n");
}

}  // namespace spades

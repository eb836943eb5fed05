/*
 * Writes an event's name to the debug log, then hands it to the sink with one fixed integer
 * parameter; the sink is held by reference and must outlive this object.
 */
#include "services/AnalyticsManager.h"

#include <spdlog/spdlog.h>

namespace spades {

AnalyticsManager* AnalyticsManager::_instance = nullptr;

AnalyticsManager::AnalyticsManager(AnalyticsSink& sink) : sink_(sink) {
    if (!_instance) _instance = this;
}

AnalyticsManager::~AnalyticsManager() {
    if (_instance == this) _instance = nullptr;
}

void AnalyticsManager::LogAnalyticsEvent(std::string_view eventName) {
    spdlog::debug("{}", eventName);
    const AnalyticsParameter one[] = {{"a", std::int64_t{1}}};
    sink_.LogEvent(eventName, one);
}

}  // namespace spades

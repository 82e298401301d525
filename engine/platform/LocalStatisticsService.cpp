/*
 * Writes statistics calls as single sink lines; LogEvent does not look at the started flag, so
 * events are written before Start too.
 */
#include "engine/platform/LocalStatisticsService.h"

#include "engine/platform/AnalyticsSink.h"

void LocalStatisticsService::Start(LogLevel level, const std::string& apiKey) {
  started = true;
  AnalyticsSink::Write({{"service", "statistics"},
                        {"call", "start"},
                        {"logLevel", LogLevelName(level)},
                        {"keyGiven", !apiKey.empty()}});
}

void LocalStatisticsService::LogEvent(const std::string& name, const StatisticsParameters& parameters) {
  // Starting from an explicit object makes an event without parameters log {} rather than null.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parameters) params[key] = value;
  AnalyticsSink::Write({{"service", "statistics"}, {"call", "logEvent"}, {"name", name}, {"parameters", params}});
}

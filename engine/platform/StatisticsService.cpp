/*
 * Owns the process's statistics backend, created locally on the first Get unless one was
 * installed, and connects the builder to it.
 */
#include "engine/platform/StatisticsService.h"

#include "engine/platform/LocalStatisticsService.h"

namespace {
std::unique_ptr<StatisticsService>& Slot() {
  static std::unique_ptr<StatisticsService> backend;
  return backend;
}
}  // namespace

StatisticsService& StatisticsService::Get() {
  if (!Slot()) Slot() = std::make_unique<LocalStatisticsService>();
  return *Slot();
}

void StatisticsService::Install(std::unique_ptr<StatisticsService> backend) { Slot() = std::move(backend); }

// Starts whichever backend is in the slot now. Install has to come first, since a backend
// installed later replaces the started one and has not received this level or key.
void StatisticsService::Builder::Build(const std::string& apiKey) const { Get().Start(logLevel, apiKey); }

const char* LogLevelName(StatisticsService::LogLevel level) {
  switch (level) {
    case StatisticsService::LogLevel::verbose: return "verbose";
    case StatisticsService::LogLevel::debug: return "debug";
    case StatisticsService::LogLevel::info: return "info";
    case StatisticsService::LogLevel::warning: return "warning";
    case StatisticsService::LogLevel::error: return "error";
  }
  return "unknown";
}

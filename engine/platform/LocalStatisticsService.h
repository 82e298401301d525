#pragma once
#include "engine/platform/StatisticsService.h"

// Writes its calls to the analytics sink as {"service": "statistics", "call": ...} lines.
class LocalStatisticsService : public StatisticsService {
 public:
  using StatisticsService::LogEvent;
  void Start(LogLevel level, const std::string& apiKey) override;
  bool IsStarted() const override { return started; }
  void LogEvent(const std::string& name, const StatisticsParameters& parameters) override;
  void Reset() override { started = false; }

 private:
  bool started = false;
};

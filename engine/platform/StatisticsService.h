#pragma once
#include <map>
#include <memory>
#include <string>

using StatisticsParameters = std::map<std::string, std::string>;

// A mobile statistics service, started through its builder:
//   StatisticsService::Builder().WithLogLevel(StatisticsService::LogLevel::info).Build(apiKey);
// One backend per process; a new Engine resets it.
class StatisticsService {
 public:
  enum class LogLevel { verbose, debug, info, warning, error };

  class Builder {
   public:
    Builder& WithLogLevel(LogLevel level) {
      logLevel = level;
      return *this;
    }
    void Build(const std::string& apiKey) const;  // starts the installed service; never logs the key

   private:
    LogLevel logLevel = LogLevel::warning;
  };

  virtual ~StatisticsService() = default;

  virtual void Start(LogLevel level, const std::string& apiKey) = 0;
  virtual bool IsStarted() const = 0;
  virtual void LogEvent(const std::string& name, const StatisticsParameters& parameters) = 0;
  void LogEvent(const std::string& name) { LogEvent(name, {}); }
  virtual void Reset() = 0;

  static StatisticsService& Get();
  static void Install(std::unique_ptr<StatisticsService> backend);
};

const char* LogLevelName(StatisticsService::LogLevel level);

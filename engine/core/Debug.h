#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The debug log: plain text lines. By default they go to standard error; tests capture them.
// Verbose lines (detail for whoever debugs one service) are dropped unless verbose is on.
class Debug {
 public:
  enum class Level { verbose, log, warning, error };
  using Sink = std::function<void(Level, const std::string&)>;

  static inline bool verbose = false;
  static void LogVerbose(std::string_view line);
  static void Log(std::string_view line);
  static void LogWarning(std::string_view line);
  static void LogError(std::string_view line);
  static void SetSink(Sink sink);  // null restores standard error
};

// Collects every line logged while it lives (tests).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  std::vector<std::string> lines;
  std::vector<std::string> warnings;
  bool Contains(std::string_view text) const;
  int Count(std::string_view text) const;  // lines (of any level) that contain the text
};

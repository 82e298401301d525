/*
 * Sends log lines to the installed sink, or to standard error while there is none. LogCapture
 * installs itself as the sink for as long as it lives.
 */
#include "engine/core/Debug.h"

#include <cstdio>

namespace {
Debug::Sink& CurrentSink() {
  static Debug::Sink sink;
  return sink;
}
void Emit(Debug::Level level, std::string_view line) {
  std::string text(line);
  if (CurrentSink()) {
    CurrentSink()(level, text);
    return;
  }
  // The levels are ordered, so verbose and log, the two lowest, get no prefix.
  const char* prefix = level <= Debug::Level::log ? "" : level == Debug::Level::warning ? "warning: " : "error: ";
  std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
}
}  // namespace

void Debug::LogVerbose(std::string_view line) {
  if (verbose) Emit(Level::verbose, line);
}
void Debug::Log(std::string_view line) { Emit(Level::log, line); }
void Debug::LogWarning(std::string_view line) { Emit(Level::warning, line); }
void Debug::LogError(std::string_view line) { Emit(Level::error, line); }
void Debug::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

LogCapture::LogCapture() {
  Debug::SetSink([this](Debug::Level level, const std::string& line) {
    lines.push_back(line);
    // Warnings and errors land in both lists, so `lines` keeps the full order.
    if (level == Debug::Level::warning || level == Debug::Level::error) warnings.push_back(line);
  });
}
// The sink holds this object's address, so it must go before the lists do.
LogCapture::~LogCapture() { Debug::SetSink(nullptr); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
  int n = 0;
  for (const auto& line : lines)
    if (line.find(text) != std::string::npos) ++n;
  return n;
}

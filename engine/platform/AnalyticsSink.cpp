/*
 * Stamps each line with the time, keeps it in memory, then tries to append it to the store.
 */
#include "engine/platform/AnalyticsSink.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/platform/StorageService.h"

namespace {
std::vector<std::string>& Memory() {
  static std::vector<std::string> lines;
  return lines;
}
bool& Failing() {  // the last append failed and was reported
  static bool failing = false;
  return failing;
}
}  // namespace

void AnalyticsSink::Write(nlohmann::ordered_json line) {
  line["time"] = Time::unscaledTime;
  std::string text = line.dump();
  auto& memory = Memory();
  // At 10000 lines the oldest 5000 go at once, so later writes need not shift the whole list each
  // time.
  if (memory.size() >= memoryLimit) memory.erase(memory.begin(), memory.begin() + memoryLimit / 2);
  memory.push_back(text);
  StorageService& storage = StorageService::Get();
  if (!storage.IsAvailable()) return;
  std::string error;
  const bool written = storage.AppendText(fileName, text + '\n', &error);
  // Failing() still holds the result of the previous append here, so it may be updated only after
  // this test.
  if (!written && !Failing()) Debug::LogWarning("Analytics: cannot write " + storage.Where(fileName) + " (" + error + ")");
  Failing() = !written;
}

const std::vector<std::string>& AnalyticsSink::Lines() { return Memory(); }

void AnalyticsSink::Reset() {
  Memory().clear();
  Failing() = false;
}

#include "engine/platform/AnalyticsSink.h"

#include <optional>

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
std::optional<size_t>& FileBytes() {  // the file's size as this run knows it; unknown at first
  static std::optional<size_t> bytes;
  return bytes;
}

// What earlier runs left: a file too big to read is past the limit by definition.
size_t SizeOnDisk(StorageService& storage) {
  if (!storage.Exists(AnalyticsSink::fileName)) return 0;
  const auto bytes = storage.Read(AnalyticsSink::fileName, AnalyticsSink::fileLimit);
  return bytes ? bytes->size() : AnalyticsSink::fileLimit;
}

// Makes room for `adding` bytes: past the limit the file is set aside as the previous one.
void Rotate(StorageService& storage, size_t adding) {
  auto& bytes = FileBytes();
  if (!bytes) bytes = SizeOnDisk(storage);
  if (*bytes == 0 || *bytes + adding <= AnalyticsSink::fileLimit) return;
  std::string error;
  if (storage.Rename(AnalyticsSink::fileName, AnalyticsSink::previousFileName, &error)) bytes = 0;
  else if (!Failing()) Debug::LogWarning("Analytics: cannot set aside " + storage.Where(AnalyticsSink::fileName) + " (" + error + ")");
}
}  // namespace

void AnalyticsSink::Write(nlohmann::ordered_json line) {
  line["time"] = Time::unscaledTime;
  std::string text = line.dump();
  auto& memory = Memory();
  if (memory.size() >= memoryLimit) memory.erase(memory.begin(), memory.begin() + memoryLimit / 2);
  memory.push_back(text);
  StorageService& storage = StorageService::Get();
  if (!storage.IsAvailable()) return;
  text.push_back('\n');
  Rotate(storage, text.size());
  std::string error;
  const bool written = storage.AppendText(fileName, text, &error);
  if (written) *FileBytes() += text.size();
  if (!written && !Failing()) Debug::LogWarning("Analytics: cannot write " + storage.Where(fileName) + " (" + error + ")");
  Failing() = !written;
}

const std::vector<std::string>& AnalyticsSink::Lines() { return Memory(); }

void AnalyticsSink::Reset() {
  Memory().clear();
  Failing() = false;
  FileBytes().reset();
}

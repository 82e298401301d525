#include "engine/platform/AnalyticsSink.h"

#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace {
std::vector<std::string>& Memory() {
  static std::vector<std::string> lines;
  return lines;
}
std::string& FailedPath() {  // the file we last failed to write, reported once
  static std::string path;
  return path;
}
}  // namespace

std::string AnalyticsSink::FilePath() {
  if (Application::persistentDataPath.empty()) return "";
  return Application::persistentDataPath + "/" + fileName;
}

void AnalyticsSink::Write(nlohmann::ordered_json line) {
  line["time"] = Time::unscaledTime;
  std::string text = line.dump();
  auto& memory = Memory();
  if (memory.size() >= memoryLimit) memory.erase(memory.begin(), memory.begin() + memoryLimit / 2);
  memory.push_back(text);
  const std::string path = FilePath();
  if (path.empty()) return;
  std::ofstream out(path, std::ios::app);
  out << text << '\n';
  if (out) return;
  if (FailedPath() != path) Debug::LogWarning("Analytics: cannot write " + path);
  FailedPath() = path;
}

const std::vector<std::string>& AnalyticsSink::Lines() { return Memory(); }

void AnalyticsSink::Reset() {
  Memory().clear();
  FailedPath().clear();
}

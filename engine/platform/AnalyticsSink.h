#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Where the local analytics backends put what they are told: one JSON object per line,
// appended to "analytics.jsonl" in the store (StorageService), and kept in memory for
// tests. Lines hold the call and its names and parameters, never a service key. A failing
// append is logged once, and again only after appending has worked in between.
class AnalyticsSink {
 public:
  static constexpr const char* fileName = "analytics.jsonl";
  static constexpr size_t memoryLimit = 10000;  // lines kept in memory; the file keeps all

  static void Write(nlohmann::ordered_json line);  // adds "time" (unscaled seconds)
  static const std::vector<std::string>& Lines();  // since the last Reset
  static void Reset();                             // forgets the lines; the file stays
};

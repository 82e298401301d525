#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Where the local analytics backends put what they are told: one JSON object per line,
// appended to "analytics.jsonl" in the store (StorageService), and kept in memory for
// tests. Lines hold the call and its names and parameters, never a service key. A failing
// append is logged once, and again only after appending has worked in between. A file that
// would grow past `fileLimit` becomes "analytics.jsonl.prev" (replacing the one before) and
// a new file is started, so long play keeps at most two files' worth.
class AnalyticsSink {
 public:
  static constexpr const char* fileName = "analytics.jsonl";
  static constexpr const char* previousFileName = "analytics.jsonl.prev";
  static constexpr size_t memoryLimit = 10000;  // lines kept in memory
  static inline size_t fileLimit = size_t{1} << 20;  // bytes per file; tests lower it

  static void Write(nlohmann::ordered_json line);  // adds "time" (unscaled seconds)
  static const std::vector<std::string>& Lines();  // since the last Reset
  static void Reset();                             // forgets the lines and the file's size; the file stays
};

#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// Reads the JSON of `pelmora-save write` in time linear in its size: a map-backed value for
// lookups, plus the order in which each top-level member's object listed its keys (the
// save's dictionaries keep their order). A key that appears twice in one object is refused,
// where the usual parsers keep the last silently.
class SaveJsonReader {
 public:
  struct Result {
    nlohmann::json value;
    std::map<std::string, std::vector<std::string>> keyOrder;  // top-level member -> its object's keys
  };
  // Nothing, with the reason in `why`, when the text is not one such JSON value.
  static std::optional<Result> Read(std::string_view text, std::string& why);
};

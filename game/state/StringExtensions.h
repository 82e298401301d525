#pragma once
#include <string>

// One-line text lookups for localised strings.
class StringExtensions {
 public:
  // The text the localization service holds for `key` in the current language (the key
  // itself when it has none).
  static std::string Localize(const std::string& key);
};

#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// Texts by key in the current language, from content/localization/<language>.json: one JSON
// object of key to text. The English table loads on the first lookup.
class Localization {
 public:
  static std::string Get(const std::string& key);  // the key itself when the table has no text for it
  // Loads the table of `language` ("en"). False, with one log line naming the file and what is
  // wrong, when it cannot be read; the previous table then stays.
  static bool SetLanguage(const std::string& language);
  // The same without the log line: nullopt when the table of `language` is in place, else a
  // message naming the file and the fault. Start-up reads the table this way, as it reads the
  // scenes, so a broken table stops the game before it plays.
  static std::optional<std::string> Open(const std::string& language);
  static const std::string& Language();
  // Replaces the table; nullopt on success, else a message naming the source and the fault.
  static std::optional<std::string> LoadFile(const std::string& path);
  static std::optional<std::string> LoadJson(const nlohmann::json& table, const std::string& source);
};

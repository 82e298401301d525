/*
 * Reads a size-limited file into a string and, for JSON, parses that text, turning a failure of
 * either step into a message that starts with the path.
 */
#include "engine/platform/JsonFile.h"

#include "engine/json/JsonValues.h"
#include "engine/platform/FileStore.h"

namespace JsonFile {

std::optional<std::string> ReadText(const std::string& path, size_t maxBytes, std::string& why) {
  auto bytes = FileStore::ReadAll(path, maxBytes, &why);
  // ReadAll puts the path before its reason. It comes off here because ReadFile adds the path
  // itself and would otherwise name it twice.
  if (why.rfind(path + ": ", 0) == 0) why.erase(0, path.size() + 2);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::optional<nlohmann::json> ReadFile(const std::string& path, size_t maxBytes, std::string_view what,
                                       std::string& error) {
  std::string why;
  const auto text = ReadText(path, maxBytes, why);
  if (!text) {
    error = path + ": cannot open the " + std::string(what) + " (" + why + ")";
    return std::nullopt;
  }
  try {
    return JsonValues::Parse(*text);
  } catch (const JsonValues::ParseFailure& e) {
    error = path + ": " + e.what();
    return std::nullopt;
  }
}

}  // namespace JsonFile

/*
 * Looks up texts by key in one table shared by the whole process. SetLanguage, Open and LoadFile
 * all lead to LoadJson, which swaps in the new texts only after every entry has passed its checks.
 * The first Get loads English unless a table was set or Open was tried before.
 */
#include "engine/platform/Localization.h"

#include <map>

#include "engine/core/Debug.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/JsonFile.h"

namespace {

constexpr size_t maxTableBytes = 4u << 20;

struct Table {
  // Empty until an Open succeeds; LoadFile and LoadJson replace the texts without changing it.
  std::string language;
  std::map<std::string, std::string> texts;
  bool tried = false;  // a load was attempted, so a missing table is reported once
};

Table& Current() {
  static Table table;
  return table;
}

std::string TablePath(const std::string& language) {
  return ContentFolder::Current() + "/localization/" + language + ".json";
}

}  // namespace

std::optional<std::string> Localization::LoadJson(const nlohmann::json& table, const std::string& source) {
  if (!table.is_object()) return source + ": a localization table must be one JSON object of key to text";
  std::map<std::string, std::string> texts;
  for (const auto& [key, value] : table.items()) {
    if (!value.is_string()) return source + ": the text of '" + key + "' is not a string";
    texts[key] = value.get<std::string>();
  }
  Current().texts = std::move(texts);
  // A table given directly counts as a load, so the first Get does not put English over it.
  Current().tried = true;
  return std::nullopt;
}

// Read as the other content files are: a key given twice is refused, not settled by the last.
std::optional<std::string> Localization::LoadFile(const std::string& path) {
  std::string error;
  const auto table = JsonFile::ReadFile(path, maxTableBytes, "localization table", error);
  if (!table) return error;
  return LoadJson(*table, path);
}

std::optional<std::string> Localization::Open(const std::string& language) {
  // Set before the load so that a failure counts too: with no English file, the first Get logs one
  // error and later ones just return their key.
  Current().tried = true;
  if (auto error = LoadFile(TablePath(language))) return error;
  Current().language = language;
  return std::nullopt;
}

bool Localization::SetLanguage(const std::string& language) {
  if (auto error = Open(language)) {
    Debug::LogError(*error);
    return false;
  }
  return true;
}

const std::string& Localization::Language() { return Current().language; }

std::string Localization::Get(const std::string& key) {
  if (!Current().tried) SetLanguage("en");
  const auto& texts = Current().texts;
  auto it = texts.find(key);
  return it == texts.end() ? key : it->second;
}

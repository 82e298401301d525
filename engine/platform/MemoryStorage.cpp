/*
 * Keeps files as named byte sequences in memory and words its errors like a file system's.
 * Operations that change content first pass through Writable, which applies both the name check
 * and the failWrites switch. Read, Remove and Exists apply the name check alone, so they keep
 * working while writes are made to fail.
 */
#include "engine/platform/MemoryStorage.h"

namespace {
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}
}  // namespace

// The name is judged first, so a refused name is reported as such even while failWrites is set.
std::optional<std::string> MemoryStorage::Writable(std::string_view name, std::string* error) const {
  auto file = FileName(name);
  if (!file) Fail(error, "not a plain file name: \"" + std::string(name) + "\"");
  else if (failWrites) Fail(error, "write: No space left on device");
  else return file;
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> MemoryStorage::Read(std::string_view name, size_t maxBytes, std::string* error) {
  auto file = FileName(name);
  auto found = file ? files.find(*file) : files.end();
  if (found == files.end()) {
    Fail(error, Where(name) + ": No such file or directory");
    return std::nullopt;
  }
  // The limit is inclusive: with maxBytes 4, a file of 4 bytes is returned and one of 5 is refused
  // whole, not cut short.
  if (found->second.size() > maxBytes) {
    Fail(error, Where(name) + ": " + std::to_string(found->second.size()) + " bytes, more than the " +
                    std::to_string(maxBytes) + " it may hold");
    return std::nullopt;
  }
  return found->second;
}

bool MemoryStorage::Write(std::string_view name, std::span<const uint8_t> bytes, std::string* error) {
  auto file = Writable(name, error);
  if (!file) return false;
  files[*file].assign(bytes.begin(), bytes.end());
  return true;
}

bool MemoryStorage::WriteKeepingPrevious(std::string_view name, std::string_view previous,
                                         std::span<const uint8_t> bytes, std::string* error) {
  auto file = Writable(name, error);
  // Both names are checked before anything changes, so a refused `previous` leaves the current
  // file untouched. If both are refused, `error` holds the reason for the second.
  auto previousFile = Writable(previous, error);
  if (!file || !previousFile) return false;
  // Must come before the assignment below, which overwrites the old content. With no current file,
  // `previous` keeps what it had.
  if (auto current = files.find(*file); current != files.end()) files[*previousFile] = std::move(current->second);
  files[*file].assign(bytes.begin(), bytes.end());
  return true;
}

bool MemoryStorage::Append(std::string_view name, std::span<const uint8_t> bytes, std::string* error) {
  auto file = Writable(name, error);
  if (!file) return false;
  // Indexing creates an empty entry for a new name, so appending to a missing file creates it.
  auto& content = files[*file];
  content.insert(content.end(), bytes.begin(), bytes.end());
  return true;
}

bool MemoryStorage::Rename(std::string_view from, std::string_view to, std::string* error) {
  auto fromFile = Writable(from, error);
  auto toFile = Writable(to, error);
  if (!fromFile || !toFile) return false;
  auto found = files.find(*fromFile);
  if (found == files.end()) return Fail(error, "rename: No such file or directory");
  // Without this return, the erase below would delete the file just renamed onto itself. It
  // follows the lookup, so a missing file still fails.
  if (*fromFile == *toFile) return true;
  files[*toFile] = std::move(found->second);
  files.erase(*fromFile);
  return true;
}

bool MemoryStorage::Remove(std::string_view name) {
  auto file = FileName(name);
  return file && files.erase(*file) > 0;
}

bool MemoryStorage::Exists(std::string_view name) {
  auto file = FileName(name);
  return file && files.count(*file) > 0;
}

std::vector<std::string> MemoryStorage::List() {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) names.push_back(name);
  return names;
}

std::string MemoryStorage::Where(std::string_view name) const {
  // A refused name is shown as given, so error messages can still quote it.
  const auto file = FileName(name);
  return "memory:" + (file ? *file : std::string(name));
}

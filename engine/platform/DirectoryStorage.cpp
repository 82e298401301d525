/*
 * Maps plain file names to paths in one folder and leaves the disk work to FileStore. Reads and
 * changes of a file go through PathOf first, so a missing folder or a rejected name fails before
 * FileStore is called. Successful writes, renames and removals then pass through Done, which calls
 * Committed.
 */
#include "engine/platform/DirectoryStorage.h"

#include "engine/core/Application.h"
#include "engine/platform/FileStore.h"

DirectoryStorage::DirectoryStorage(std::string root) : root(std::move(root)) {}

// Worked out at each call, so with an empty root a later change of persistentDataPath takes
// effect.
std::string DirectoryStorage::Root() const { return root.empty() ? Application::persistentDataPath : root; }

bool DirectoryStorage::IsAvailable() const { return !Root().empty(); }

// The folder is checked before the name, so when both are wrong the error speaks of the folder.
std::optional<std::string> DirectoryStorage::PathOf(std::string_view name, std::string* error) const {
  const std::string dir = Root();
  if (dir.empty()) {
    if (error) *error = "no persistent data directory";
    return std::nullopt;
  }
  auto file = FileName(name);
  if (!file) {
    if (error) *error = "not a plain file name: \"" + std::string(name) + "\"";
    return std::nullopt;
  }
  return dir + "/" + *file;
}

// Returns the result unchanged so that callers can end with it; a failed operation never reaches
// Committed.
bool DirectoryStorage::Done(bool ok) {
  if (ok) Committed();
  return ok;
}

std::optional<std::vector<uint8_t>> DirectoryStorage::Read(std::string_view name, size_t maxBytes, std::string* error) {
  auto path = PathOf(name, error);
  if (!path) return std::nullopt;
  return FileStore::ReadAll(*path, maxBytes, error);
}

bool DirectoryStorage::Write(std::string_view name, std::span<const uint8_t> bytes, std::string* error) {
  auto path = PathOf(name, error);
  return path && Done(FileStore::WriteDurably(*path, bytes, error));
}

bool DirectoryStorage::WriteKeepingPrevious(std::string_view name, std::string_view previous,
                                            std::span<const uint8_t> bytes, std::string* error) {
  auto path = PathOf(name, error);
  // Both names are resolved before either result is tested; if both fail, the error left is the
  // one for this second name.
  auto previousPath = PathOf(previous, error);
  return path && previousPath && Done(FileStore::WriteKeepingPrevious(*path, *previousPath, bytes, error));
}

bool DirectoryStorage::Append(std::string_view name, std::span<const uint8_t> bytes, std::string* error) {
  auto path = PathOf(name, error);
  // Appending does not go through Done, so Committed is not called from here.
  return path && FileStore::Append(*path, bytes, error);
}

bool DirectoryStorage::Rename(std::string_view from, std::string_view to, std::string* error) {
  auto fromPath = PathOf(from, error);
  auto toPath = PathOf(to, error);
  return fromPath && toPath && Done(FileStore::RenameDurably(*fromPath, *toPath, error));
}

bool DirectoryStorage::Remove(std::string_view name) {
  // No reason is given: false stands for a rejected name as well as for a failed removal.
  auto path = PathOf(name, nullptr);
  return path && Done(FileStore::Remove(*path));
}

bool DirectoryStorage::Exists(std::string_view name) {
  auto path = PathOf(name, nullptr);
  return path && FileStore::Exists(*path);
}

std::vector<std::string> DirectoryStorage::List() {
  const std::string dir = Root();
  return dir.empty() ? std::vector<std::string>{} : FileStore::ListFiles(dir);
}

// Builds text for messages, so unlike PathOf it gives a result even on failure: a rejected name
// appears as it was given, and a missing folder as a note in brackets.
std::string DirectoryStorage::Where(std::string_view name) const {
  const std::string dir = Root();
  const auto file = FileName(name);
  return (dir.empty() ? std::string("(no data directory)") : dir) + "/" + (file ? *file : std::string(name));
}

#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Whole-file access for saves. Writes are durable: the bytes go to a temporary file in the
// same directory, which is synced and renamed over the target, and the directory is synced,
// so a crash or a full disk leaves either the old file or the new one, never a part.
class FileStore {
 public:
  // False on any failure, after one log line; the previous file is then left whole and
  // the temporary file removed.
  static bool WriteDurably(const std::string& path, std::span<const uint8_t> bytes);
  // The whole file; nothing, with the reason in `error`, when it cannot be read or holds
  // more than `maxBytes`.
  static std::optional<std::vector<uint8_t>> ReadAll(const std::string& path, size_t maxBytes, std::string* error = nullptr);
  static bool Exists(const std::string& path);  // something other than a directory is at the path
  static bool Remove(const std::string& path);  // false if nothing was removed
};

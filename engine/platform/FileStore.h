#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// File access by path, the POSIX layer under DirectoryStorage and the save tool. Durable
// writes go to a temporary file "<path>.tmp-XXXXXX" in the same directory, which is synced
// and renamed over the target, and the directory is synced, so a crash or a full disk
// leaves either the old file or the new one, never a part. Nothing here logs: a failure
// returns false (or nothing) with the reason in `error`, and the caller decides what to say.
class FileStore {
 public:
  static constexpr const char* temporarySuffix = ".tmp-";  // then six characters

  // New files get mode 0600 whatever the process umask: saves and logs are the player's alone.
  static bool WriteDurably(const std::string& path, std::span<const uint8_t> bytes, std::string* error = nullptr);
  // The same, and what was at `path` before is then at `previous` (a hard link renamed over
  // `previous` before the new file is renamed in, so neither name is ever missing; where
  // links fail, `path` is renamed to `previous`). Nothing at `path`: `previous` stays.
  static bool WriteKeepingPrevious(const std::string& path, const std::string& previous,
                                   std::span<const uint8_t> bytes, std::string* error = nullptr);
  // The whole file; nothing, with the reason, when it cannot be read, is not a regular file
  // (a FIFO or a device is never opened for reading, so it cannot block) or holds more than
  // `maxBytes`.
  static std::optional<std::vector<uint8_t>> ReadAll(const std::string& path, size_t maxBytes, std::string* error = nullptr);
  // Not synced; never through a symbolic link at `path`.
  static bool Append(const std::string& path, std::span<const uint8_t> bytes, std::string* error = nullptr);
  static bool RenameDurably(const std::string& from, const std::string& to, std::string* error = nullptr);
  static bool Exists(const std::string& path);  // something other than a directory is at the path
  static bool Remove(const std::string& path);  // false if nothing was removed
  static std::vector<std::string> ListFiles(const std::string& dir);  // names of regular files, sorted
};

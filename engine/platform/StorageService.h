#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The persistent data directory as a service: named files, read whole, written durably,
// appended, listed, renamed and removed. One backend is installed for the process (the
// directory at Application::persistentDataPath unless start-up installs another); it lives
// across engines, so what one run saved the next one reads.
//
// Names are plain file names ("Pelmora.dat"); one leading "/" is dropped, so the game's
// "/Pelmora.dat" names the same file. Any other "/", an empty name, "." and ".." are refused:
// a name never reaches outside the store. Failures return false (or nothing) with the reason
// in `error`; no backend logs, the caller decides what is worth a line.
class StorageService {
 public:
  virtual ~StorageService() = default;

  virtual bool IsAvailable() const = 0;  // false: there is nowhere to store, every write fails
  virtual std::optional<std::vector<uint8_t>> Read(std::string_view name, size_t maxBytes, std::string* error = nullptr) = 0;
  // Replaces the file as a whole: after a crash at any moment it holds the old bytes or the new.
  virtual bool Write(std::string_view name, std::span<const uint8_t> bytes, std::string* error = nullptr) = 0;
  // The same, and what was at `name` is then at `previous` (unchanged if `name` was absent);
  // `name` is never missing on the way.
  virtual bool WriteKeepingPrevious(std::string_view name, std::string_view previous, std::span<const uint8_t> bytes,
                                    std::string* error = nullptr) = 0;
  virtual bool Append(std::string_view name, std::span<const uint8_t> bytes, std::string* error = nullptr) = 0;  // not durable
  virtual bool Rename(std::string_view from, std::string_view to, std::string* error = nullptr) = 0;  // durable, replaces `to`
  virtual bool Remove(std::string_view name) = 0;  // false if nothing was removed
  virtual bool Exists(std::string_view name) = 0;
  virtual std::vector<std::string> List() = 0;           // names of the files, sorted
  virtual std::string Where(std::string_view name) const = 0;  // how log lines name the file

  bool AppendText(std::string_view name, std::string_view text, std::string* error = nullptr);

  // The plain file name that `name` stands for, or nothing if it is refused.
  static std::optional<std::string> FileName(std::string_view name);

  static StorageService& Get();
  static StorageService* Installed();  // null before the first Get or Install
  static void Install(std::unique_ptr<StorageService> backend);
};

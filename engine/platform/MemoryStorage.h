#pragma once
#include <map>

#include "engine/platform/StorageService.h"

// The store in memory, for tests and simulation where durability buys nothing: every
// operation behaves as on a directory, with nothing synced and nothing left on disk.
// `failWrites` makes every write, append and rename fail (a full disk).
class MemoryStorage : public StorageService {
 public:
  bool failWrites = false;

  bool IsAvailable() const override { return true; }
  std::optional<std::vector<uint8_t>> Read(std::string_view name, size_t maxBytes, std::string* error = nullptr) override;
  bool Write(std::string_view name, std::span<const uint8_t> bytes, std::string* error = nullptr) override;
  bool WriteKeepingPrevious(std::string_view name, std::string_view previous, std::span<const uint8_t> bytes,
                            std::string* error = nullptr) override;
  bool Append(std::string_view name, std::span<const uint8_t> bytes, std::string* error = nullptr) override;
  bool Rename(std::string_view from, std::string_view to, std::string* error = nullptr) override;
  bool Remove(std::string_view name) override;
  bool Exists(std::string_view name) override;
  std::vector<std::string> List() override;
  std::string Where(std::string_view name) const override;

 private:
  // The file `name` stands for, or nothing with the reason (a refused name, or failWrites).
  std::optional<std::string> Writable(std::string_view name, std::string* error) const;
  std::map<std::string, std::vector<uint8_t>> files;
};

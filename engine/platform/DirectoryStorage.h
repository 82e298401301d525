#pragma once
#include "engine/platform/StorageService.h"

// The store as a directory of the file system (engine/platform/FileStore): durable writes go
// through a synced temporary file "<name>.tmp-XXXXXX" renamed into place and a synced
// directory; reads open regular files only.
//
// A backend that mirrors the directory elsewhere (the browser's IndexedDB) derives from this
// one and overrides Committed, which runs after every durable change.
class DirectoryStorage : public StorageService {
 public:
  // `root` without a trailing "/"; empty follows Application::persistentDataPath as it changes.
  explicit DirectoryStorage(std::string root = {});

  bool IsAvailable() const override;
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

 protected:
  virtual void Committed() {}  // after each durable write, rename and removal that succeeded
  std::string Root() const;

 private:
  // The path of `name`, or nothing with the reason when there is no directory or the name is refused.
  std::optional<std::string> PathOf(std::string_view name, std::string* error) const;
  bool Done(bool ok);  // runs Committed when ok
  std::string root;
};

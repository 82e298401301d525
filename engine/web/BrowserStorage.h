#pragma once
#include "engine/platform/DirectoryStorage.h"

// The store in the browser: a directory of emscripten's file system mounted on IndexedDB
// (IDBFS, mounted and read back by the page before the game starts). Writes keep the
// directory's durable order — temporary file, rename — and each committed change is then
// copied to IndexedDB (FS.syncfs), so a closed tab leaves the old save or the new one.
class BrowserStorage : public DirectoryStorage {
 public:
  explicit BrowserStorage(std::string root) : DirectoryStorage(std::move(root)) {}

 protected:
  void Committed() override;
};

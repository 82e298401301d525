/*
 * Holds the storage backend, falling back to a directory store on the first Get, and supplies the
 * text and name helpers that do not depend on a backend.
 */
#include "engine/platform/StorageService.h"

#include "engine/platform/DirectoryStorage.h"

namespace {
std::unique_ptr<StorageService>& Slot() {
  static std::unique_ptr<StorageService> backend;
  return backend;
}
}  // namespace

bool StorageService::AppendText(std::string_view name, std::string_view text, std::string* error) {
  const auto* data = reinterpret_cast<const uint8_t*>(text.data());
  return Append(name, std::span<const uint8_t>(data, text.size()), error);
}

std::optional<std::string> StorageService::FileName(std::string_view name) {
  // Only one slash is dropped before the checks: "/a" gives "a", while "//a" still contains a
  // slash and "/" becomes empty, so both are refused.
  if (name.starts_with('/')) name.remove_prefix(1);
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  if (name.find('/') != std::string_view::npos || name.find('\0') != std::string_view::npos) return std::nullopt;
  return std::string(name);
}

StorageService& StorageService::Get() {
  if (!Slot()) Slot() = std::make_unique<DirectoryStorage>();
  return *Slot();
}

StorageService* StorageService::Installed() { return Slot().get(); }

void StorageService::Install(std::unique_ptr<StorageService> backend) { Slot() = std::move(backend); }

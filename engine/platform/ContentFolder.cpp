/*
 * Finds the game's content by trying folders in order and taking the first that holds
 * scenes/build.json. Current does no such search: it returns the path already set, or the
 * compiled-in one.
 */
#include "engine/platform/ContentFolder.h"

#include <filesystem>

#include "engine/core/Application.h"

namespace fs = std::filesystem;

std::vector<std::string> ContentFolder::Candidates(const std::string& executableDir) {
  std::vector<std::string> folders;
  // For /opt/game/bin the ".." folds away as text, giving a folder under /opt/game/share without
  // touching the disk.
  if (!executableDir.empty())
    folders.push_back((fs::path(executableDir) / ".." / "share" / "pelmora").lexically_normal().string());
  folders.emplace_back(PELMORA_CONTENT_DIR);
  return folders;
}

std::optional<std::string> ContentFolder::Find(const std::string& executableDir, std::string* error) {
  return FirstWithContent(Candidates(executableDir), error);
}

std::optional<std::string> ContentFolder::FirstWithContent(const std::vector<std::string>& folders, std::string* error) {
  std::string tried;
  // Each folder is copied so that trailing slashes can be cut: "/a/b//" becomes "/a/b", while a
  // lone "/" stays.
  for (std::string folder : folders) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (HoldsContent(folder)) return folder;
    tried += (tried.empty() ? "" : ", ") + folder;
  }
  if (error) *error = "no game content found (looked for scenes/build.json in " + tried + ")";
  return std::nullopt;
}

std::string ContentFolder::Current() {
  return Application::contentPath.empty() ? std::string(PELMORA_CONTENT_DIR) : Application::contentPath;
}

bool ContentFolder::HoldsContent(const std::string& folder) {
  std::error_code ec;
  // With an error code passed in, a path that cannot be examined gives false instead of an
  // exception.
  return fs::is_regular_file(fs::path(folder) / "scenes" / "build.json", ec);
}

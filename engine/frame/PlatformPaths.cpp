/*
 * Prepares folders and finds the program's own, reporting trouble through a log line or an empty
 * result instead of an exception.
 */
#include "engine/frame/PlatformPaths.h"

#include <filesystem>

#include "engine/core/Debug.h"

namespace PlatformPaths {

std::string Prepare(std::string dir) {
  if (dir.empty()) dir.push_back('.');
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Failure only warns; the path is still returned, and later writes there have to cope.
  if (ec) Debug::LogWarning("cannot create the folder " + dir + ": " + ec.message());
  return dir;
}

std::string ExecutableDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

}  // namespace PlatformPaths

#include "engine/frame/PlatformPaths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/Debug.h"

namespace PlatformPaths {

namespace {

// Each missing folder on the way is made 0700 whatever the umask: what the game keeps is the
// player's alone. Folders that are already there keep their mode.
bool MakeFolders(const std::string& dir, std::string* error) {
  std::filesystem::path done;
  for (const auto& part : std::filesystem::path(dir)) {
    done /= part;
    if (::mkdir(done.c_str(), 0700) == 0) {
      if (::chmod(done.c_str(), 0700) == 0) continue;
    } else if (errno == EEXIST && std::filesystem::is_directory(done)) {
      continue;
    }
    *error = done.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

std::string Prepare(std::string dir) {
  if (dir.empty()) dir.push_back('.');
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  std::string error;
  if (!MakeFolders(dir, &error)) Debug::LogWarning("cannot create the folder " + dir + " (" + error + ")");
  return dir;
}

std::string ExecutableDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

}  // namespace PlatformPaths

#include "engine/platform/FileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/Debug.h"

namespace {

std::string Directory(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}

bool Failed(const std::string& path, const char* step, const std::string& temp) {
  const std::string reason = std::strerror(errno);
  if (!temp.empty()) ::unlink(temp.c_str());
  Debug::Log("Save to " + path + " failed (" + step + ": " + reason + "); the previous file is kept");
  return false;
}

}  // namespace

bool FileStore::WriteDurably(const std::string& path, std::span<const uint8_t> bytes) {
  std::string temp = path + ".tmp-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Failed(path, "create temporary file", {});
  ::fchmod(fd, 0644);
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return Failed(path, "write", temp);
  }
  if (::close(fd) != 0) return Failed(path, "close", temp);
  if (::rename(temp.c_str(), path.c_str()) != 0) return Failed(path, "rename", temp);
  // The new file is in place now; only the durability of the rename is in doubt.
  if (!SyncDirectory(Directory(path))) return Failed(path, "sync directory", {});
  return true;
}

std::optional<std::vector<uint8_t>> FileStore::ReadAll(const std::string& path, size_t maxBytes, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::vector<uint8_t>> {
    if (error) *error = why;
    return std::nullopt;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(path + ": " + std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail(path + ": not a regular file");
  }
  if (static_cast<uint64_t>(info.st_size) > maxBytes) {
    ::close(fd);
    return fail(path + ": " + std::to_string(info.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
                " a save may hold");
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(info.st_size));
  uint8_t buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const std::string why = std::strerror(errno);
      ::close(fd);
      return fail(path + ": " + why);
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
      ::close(fd);
      return fail(path + ": more than the " + std::to_string(maxBytes) + " bytes a save may hold");
    }
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return bytes;
}

bool FileStore::Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool FileStore::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

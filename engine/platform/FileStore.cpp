#include "engine/platform/FileStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::string Directory(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Saves and logs are the player's alone, whatever umask the game was started under: an
// explicit mode, set with fchmod after creation so the umask cannot take bits away either.
constexpr mode_t fileMode = 0600;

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

// Records errno's reason for the step that failed, removes the temporary file if one is
// named, and returns false.
bool Failed(std::string* error, const char* step, const std::string& temp = {}) {
  if (error) *error = std::string(step) + ": " + std::strerror(errno);
  if (!temp.empty()) ::unlink(temp.c_str());
  return false;
}

// A complete, synced copy of `bytes` in a new temporary file beside `path`; "" on failure.
std::string WriteTemporary(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
  std::string temp = path + FileStore::temporarySuffix + "XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    Failed(error, "create temporary file");
    return {};
  }
  if (::fchmod(fd, fileMode) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    Failed(error, "write", temp);
    return {};
  }
  if (::close(fd) != 0) {
    Failed(error, "close", temp);
    return {};
  }
  return temp;
}

// A free name of the temporary pattern beside `path`, so a kill leaves nothing that start-up
// would not clear; "" on failure.
std::string FreeTemporaryName(const std::string& path, std::string* error) {
  std::string name = path + FileStore::temporarySuffix + "XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    Failed(error, "create temporary name");
    return {};
  }
  ::close(fd);
  ::unlink(name.c_str());
  return name;
}

// `previous` becomes what is at `path` now; nothing there leaves `previous` as it is. A hard
// link under a temporary name is renamed over `previous`, so neither name is ever missing.
bool MoveAsidePrevious(const std::string& path, const std::string& previous, std::string* error) {
  const std::string link = FreeTemporaryName(path, error);
  if (link.empty()) return false;
  if (::link(path.c_str(), link.c_str()) == 0) {
    if (::rename(link.c_str(), previous.c_str()) != 0) return Failed(error, "keep the previous file", link);
    // When `previous` already is that file (a kill came after this step last time), rename
    // succeeds without moving anything and the link is still there.
    ::unlink(link.c_str());
    return true;
  }
  if (errno == ENOENT) return true;
  // File systems without hard links: the file is moved aside, and `path` is missing until
  // the new file is renamed in (start-up then takes `previous`).
  if (::rename(path.c_str(), previous.c_str()) == 0 || errno == ENOENT) return true;
  return Failed(error, "keep the previous file");
}

bool Install(const std::string& temp, const std::string& path, std::string* error) {
  if (::rename(temp.c_str(), path.c_str()) != 0) return Failed(error, "rename", temp);
  // The new file is in place now; only the durability of the rename is in doubt.
  if (!SyncDirectory(Directory(path))) return Failed(error, "sync directory");
  return true;
}

}  // namespace

bool FileStore::WriteDurably(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
  const std::string temp = WriteTemporary(path, bytes, error);
  return !temp.empty() && Install(temp, path, error);
}

bool FileStore::WriteKeepingPrevious(const std::string& path, const std::string& previous,
                                     std::span<const uint8_t> bytes, std::string* error) {
  const std::string temp = WriteTemporary(path, bytes, error);
  if (temp.empty()) return false;
  if (!MoveAsidePrevious(path, previous, error)) {
    ::unlink(temp.c_str());
    return false;
  }
  return Install(temp, path, error);
}

std::optional<std::vector<uint8_t>> FileStore::ReadAll(const std::string& path, size_t maxBytes, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::vector<uint8_t>> {
    if (error) *error = path + ": " + why;
    return std::nullopt;
  };
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail("not a regular file");
  }
  if (static_cast<uint64_t>(info.st_size) > maxBytes) {
    ::close(fd);
    return fail(std::to_string(info.st_size) + " bytes, more than the " + std::to_string(maxBytes) + " it may hold");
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
      return fail(why);
    }
    if (n == 0) break;
    if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
      ::close(fd);
      return fail("more than the " + std::to_string(maxBytes) + " bytes it may hold");
    }
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return bytes;
}

bool FileStore::Append(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
  // O_NOFOLLOW: a symlink planted at the name would send the lines wherever it points.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, fileMode);
  if (fd < 0) return Failed(error, errno == ELOOP ? "open (a symbolic link)" : "open");
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    if (error) *error = "not a regular file";
    return false;
  }
  if (info.st_size == 0 && ::fchmod(fd, fileMode) != 0) {
    ::close(fd);
    return Failed(error, "set the file's mode");
  }
  const bool written = WriteAll(fd, bytes);
  const int saved = errno;
  if (::close(fd) != 0 && written) return Failed(error, "close");
  errno = saved;
  return written || Failed(error, "write");
}

bool FileStore::RenameDurably(const std::string& from, const std::string& to, std::string* error) {
  if (::rename(from.c_str(), to.c_str()) != 0) return Failed(error, "rename");
  if (!SyncDirectory(Directory(to))) return Failed(error, "sync directory");
  return true;
}

bool FileStore::Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool FileStore::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::vector<std::string> FileStore::ListFiles(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return names;
  while (const dirent* entry = ::readdir(d)) {
    struct stat info {};
    const std::string name = entry->d_name;
    if (::fstatat(::dirfd(d), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
      names.push_back(name);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

#include "engine/platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace DataFolderLock {

namespace {

int held = -1;  // the lock file's descriptor while this process holds a folder

#ifndef __EMSCRIPTEN__  // a web page's tabs share one game through a Web Lock (app/pelmora/web)
std::string HolderOf(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  std::string pid(text, n > 0 ? static_cast<size_t>(n) : 0);
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
  if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) return "another game";
  return "another game (process " + pid + ")";
}

void WriteHolder(int fd) {
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size())) return;
  // The lock holds without the id; a second game then names "another game".
}
#endif

}  // namespace

Outcome Take(const std::string& dir, std::string* error) {
#ifdef __EMSCRIPTEN__
  (void)dir;
  (void)error;
  return Outcome::taken;
#else
  Release();
  const std::string path = dir + "/" + fileName;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) {
    *error = "cannot open " + path + " (" + std::strerror(errno) + ")";
    return Outcome::unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    *error = why == EWOULDBLOCK ? "the data folder " + dir + " is in use by " + HolderOf(fd)
                                : "cannot lock " + path + " (" + std::strerror(why) + ")";
    ::close(fd);
    return why == EWOULDBLOCK ? Outcome::heldByOther : Outcome::unavailable;
  }
  ::fchmod(fd, 0600);
  WriteHolder(fd);
  held = fd;
  return Outcome::taken;
#endif
}

void Release() {
  if (held < 0) return;
  ::close(held);
  held = -1;
}

}  // namespace DataFolderLock

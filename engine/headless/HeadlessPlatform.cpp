// The platform of a build without a window: runs are headless, saves go where SDL's
// per-user folder would be.
#include <cstdlib>
#include <string>

#include "engine/frame/Platform.h"
#include "engine/frame/PlatformPaths.h"

namespace Platform {

const char* Name() { return "headless"; }

std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::string base = xdg && *xdg ? xdg : home && *home ? std::string(home) + "/.local/share" : ".";
  return PlatformPaths::Prepare(base + "/Pelmora/Pelmora");
}

std::string ExecutableDir() { return PlatformPaths::ExecutableDir(); }

bool HasDisplay() { return false; }

bool RunWindow(Engine&, const WindowSettings&, int*, std::string* error) {
  if (error) *error = "this build has no window";
  return false;
}

}  // namespace Platform

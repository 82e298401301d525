// The window tests render offscreen through Mesa with SDL's dummy sound, whatever the shell has set.
#include <cstdlib>

namespace {
const bool environmentSet = [] {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();
}  // namespace

// Mesa and libdbus leak a few hundred bytes at exit; that is not ours to report.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

// The desktop platform: an SDL2 window with an OpenGL context, SDL's sound and input.
#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/frame/Platform.h"
#include "engine/frame/PlatformPaths.h"
#include "engine/window/WindowApp.h"

namespace {

constexpr float fixedFrame = 1.0f / 60.0f;

bool Offscreen() {
  // Read from the environment, so the answer is available before SDL starts.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && std::string(driver) == "offscreen";
}

// A run with a limit and no real screen steps a fixed 1/60 s, silently, so it repeats exactly.
WindowApp::Options AppOptions(const Platform::WindowSettings& settings) {
  const FrameDriver::Settings& frames = settings.frames;
  const bool limited = frames.frameLimit >= 0 || frames.secondsLimit >= 0.0;
  WindowApp::Options w;
  w.width = settings.width;
  w.height = settings.height;
  w.fixedStep = Offscreen() && limited;
  w.sound = !w.fixedStep;
  w.frameLimit = frames.frameLimit;
  if (w.fixedStep && frames.secondsLimit >= 0.0) w.frameLimit = int(frames.secondsLimit / fixedFrame + 0.5);
  w.secondsLimit = w.fixedStep ? -1.0 : frames.secondsLimit;
  w.screenshotPath = frames.screenshotPath;
  w.recorder = frames.recorder;
  return w;
}

}  // namespace

namespace Platform {

const char* Name() { return "sdl"; }

std::string DefaultDataDir() {
  std::string dir = ".";
  // SDL allocates the returned path, so it is copied and then freed with SDL_free. If SDL has
  // none, the current directory is used.
  if (char* pref = SDL_GetPrefPath("Pelmora", "Pelmora")) {
    dir = pref;
    SDL_free(pref);
  }
  return PlatformPaths::Prepare(dir);
}

std::string ExecutableDir() {
  char* base = SDL_GetBasePath();
  if (!base) return PlatformPaths::ExecutableDir();
  std::string dir = base;
  SDL_free(base);
  return dir;
}

bool HasDisplay() {
  // The offscreen driver needs no display server, so the variables below do not matter. For those,
  // set but empty counts as absent.
  if (Offscreen()) return true;
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

bool RunWindow(Engine& engine, const WindowSettings& settings, int* exitCode, std::string* error) {
  WindowApp app(engine, AppOptions(settings));
  // On failure the exit code is left unwritten, so the caller may read it only after true.
  if (!app.Open(error)) return false;
  *exitCode = app.Run();
  return true;
}

}  // namespace Platform

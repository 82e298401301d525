// pelmora: the game, in a window or headless.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/pelmora/Options.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scenefile/SceneManager.h"
#include "engine/scenefile/StateDump.h"
#include "game/player/Autopilot.h"
#ifdef PELMORA_HAS_WINDOW
#include "engine/window/WindowApp.h"
#endif

namespace {

constexpr float headlessFrame = 1.0f / 60.0f;

std::string ResolveDataDir(const Options& options) {
  std::string dir = options.dataDir;
  if (dir.empty()) {
    if (char* pref = SDL_GetPrefPath("Pelmora", "Pelmora")) {
      dir = pref;
      SDL_free(pref);
    } else {
      dir = ".";
    }
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

bool DisplayPresent() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && std::string(driver) == "offscreen") return true;
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

bool WriteDump(const std::string& path) {
  std::ofstream out(path);
  out << StateDump::DumpAll().dump(2) << "\n";
  if (!out) {
    std::fprintf(stderr, "pelmora: cannot write the state dump to %s\n", path.c_str());
    return false;
  }
  return true;
}

int RunHeadless(Engine& engine, const Options& options) {
  const int limit = options.FrameLimit(headlessFrame);
  for (int frame = 0; (limit < 0 || frame < limit) && !Application::quitRequested; ++frame)
    engine.Frame(headlessFrame);
  return Application::exitCode;
}

#ifdef PELMORA_HAS_WINDOW
// A run with a limit and no real screen steps a fixed 1/60 s, silently, so it repeats exactly.
int RunWindow(Engine& engine, const Options& options) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  WindowApp::Options w;
  w.width = options.width;
  w.height = options.height;
  w.fixedStep = driver && std::string(driver) == "offscreen" && (options.frames || options.seconds);
  w.sound = !w.fixedStep;
  w.frameLimit = w.fixedStep ? options.FrameLimit(headlessFrame) : options.frames.value_or(-1);
  w.secondsLimit = !w.fixedStep && options.seconds ? *options.seconds : -1.0;
  w.screenshotPath = options.screenshot;
  WindowApp app(engine, w);
  std::string error;
  if (!app.Open(&error)) {
    std::fprintf(stderr, "pelmora: %s; running headless\n", error.c_str());
    return RunHeadless(engine, options);
  }
  return app.Run();
}
#endif

}  // namespace

int main(int argc, char** argv) {
  Options options;
  bool exitNow = false;
  if (int code = ParseOptions(argc, argv, options, exitNow); exitNow) return code;

  Random::InitState(options.seed);
  Autopilot::requested = options.autopilot;
  Screen::width = options.width;
  Screen::height = options.height;
  Application::persistentDataPath = ResolveDataDir(options);
  Application::contentPath = PELMORA_CONTENT_DIR;

  [[maybe_unused]] bool headless = options.headless;
  if (!headless && !DisplayPresent()) {
    std::fprintf(stderr, "pelmora: no display found; running headless\n");
    headless = true;
  }

  Engine engine;
  if (!options.inputScript.empty()) {
    if (auto scriptError = Input::LoadScript(options.inputScript)) {
      std::fprintf(stderr, "pelmora: %s\n", scriptError->c_str());
      return 2;
    }
  }
  std::string error;
  SceneManager& scenes = SceneManager::Get();
  if (!scenes.LoadBuildSettings(Application::contentPath, &error) || !scenes.LoadScene(0, &error)) {
    std::fprintf(stderr, "pelmora: %s\n", error.c_str());
    return 1;
  }

#ifdef PELMORA_HAS_WINDOW
  int code = headless ? RunHeadless(engine, options) : RunWindow(engine, options);
#else
  int code = RunHeadless(engine, options);
#endif
  Application::NotifyQuit();
  if (!options.dumpState.empty() && !WriteDump(options.dumpState)) code = code ? code : 1;
  return code;
}

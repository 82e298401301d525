/*
 * Plays one seed from start to finish: sets the process-wide state, loads the first scene, steps
 * the engine at a fixed rate with the watch looking on after each frame, and hands back the
 * watch's report. The settings go in before the engine is made, so loading the scene already finds
 * them in place.
 */
#include "app/pelmora-balance/SeedRun.h"

#include <cmath>
#include <memory>

#include "app/pelmora-balance/BalanceWatch.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/MemoryStorage.h"
#include "engine/scenefile/SceneManager.h"
#include "game/player/Autopilot.h"

namespace {

constexpr int framesPerSecond = 60;  // the headless frame, as `pelmora --headless` steps it

}  // namespace

Autopilot::Profile ProfileNamed(const std::string& name) {
  if (name == "frugal") return Autopilot::Profile::frugal;
  if (name == "idle") return Autopilot::Profile::idle;
  return Autopilot::Profile::full;
}

bool RunSeed(const SeedRunSettings& settings, SeedReport& report, std::string* error) {
  Random::InitState(settings.seed);
  Autopilot::requested = true;
  Autopilot::profile = ProfileNamed(settings.profile);
  StorageService::Install(std::make_unique<MemoryStorage>());  // a first launch, and no disk to wait for
  Application::contentPath = settings.contentDir;
  // The game's own log lines would drown the report; warnings and errors still show.
  Debug::SetSink([seed = settings.seed](Debug::Level level, const std::string& line) {
    if (level != Debug::Level::log) std::fprintf(stderr, "seed %llu: %s\n", seed, line.c_str());
  });

  Engine engine;
  SceneManager& scenes = SceneManager::Get();
  if (!scenes.LoadBuildSettings(settings.contentDir, error) || !scenes.LoadScene(0, error)) return false;
  BalanceWatch watch(settings.seed);
  // Rounded to the nearest frame, so a product just under a whole number loses none; 600 s make
  // 36000 frames.
  const long long frames = std::llround(settings.seconds * framesPerSecond);
  for (long long frame = 1; frame <= frames && !Application::quitRequested; ++frame) {
    engine.Frame(1.0f / framesPerSecond);
    // The time comes from the frame count instead of a running sum, so no error builds up: frame
    // 600 is exactly 10 s.
    watch.AfterFrame(static_cast<double>(frame) / framesPerSecond);
  }
  // The report is taken before the quit is announced, so nothing done on quitting shows in it.
  report = watch.Finish(static_cast<double>(frames) / framesPerSecond);
  Application::NotifyQuit();
  return true;
}

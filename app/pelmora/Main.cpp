// pelmora: the game, in a window or headless.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "app/pelmora/Options.h"
#include "app/pelmora/Session.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/frame/FrameDriver.h"
#include "engine/frame/Platform.h"
#include "engine/frame/PlatformPaths.h"
#include "engine/frame/QuitSignals.h"
#include "engine/input/Input.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/Localization.h"
#include "engine/scenefile/SceneManager.h"
#include "engine/scenefile/StateDump.h"
#include "game/player/Autopilot.h"

namespace {

// Serves both as the step of a headless run and as the divisor that turns --seconds into a frame
// count, so the two agree: --seconds 2 runs 120 frames.
constexpr float headlessFrame = 1.0f / 60.0f;

bool WriteDump(const std::string& path) {
  std::ofstream out(path);
  out << StateDump::DumpAll().dump(2) << "\n";
  // A file that failed to open leaves the stream failed through the write, so this one test covers
  // that case too.
  if (!out) {
    std::fprintf(stderr, "pelmora: cannot write the state dump to %s\n", path.c_str());
    return false;
  }
  return true;
}

SessionRecorder* recorder = nullptr;  // while --record plays

Platform::WindowSettings RunSettings(const Options& options) {
  Platform::WindowSettings settings;
  settings.width = options.width;
  settings.height = options.height;
  settings.frames.frameLimit = options.frames.value_or(-1);
  settings.frames.secondsLimit = options.seconds.value_or(-1.0);
  settings.frames.screenshotPath = options.screenshot;
  settings.frames.recorder = recorder;
  return settings;
}

int RunHeadless(Engine& engine, const Options& options) {
  FrameDriver::Settings settings;
  settings.frameLimit = options.FrameLimit(headlessFrame);
  settings.recorder = recorder;
  return FrameDriver(engine, settings).RunHeadless(headlessFrame);
}

// The window when there is one; without a display or a window, headless with a message.
int Run(Engine& engine, const Options& options) {
  if (options.headless) return RunHeadless(engine, options);
  if (!Platform::HasDisplay()) {
    std::fprintf(stderr, "pelmora: no display found; running headless\n");
    return RunHeadless(engine, options);
  }
  int code = 0;
  std::string error;
  // The exit code counts only when this returns true. On false the error text is printed and the
  // same options run headless.
  if (Platform::RunWindow(engine, RunSettings(options), &code, &error)) return code;
  std::fprintf(stderr, "pelmora: %s; running headless\n", error.c_str());
  return RunHeadless(engine, options);
}

// Before anything in the folder is read or written: a second game on it would save over the
// first one's progress. A folder where no lock can be made (read-only) is played on all the
// same; its saves fail and say so.
bool ClaimDataFolder(const std::string& dir) {
  std::string error;
  switch (DataFolderLock::Take(dir, &error)) {
    case DataFolderLock::Outcome::taken:
      return true;
    case DataFolderLock::Outcome::heldByOther:
      std::fprintf(stderr, "pelmora: %s; one game at a time plays on a data folder\n", error.c_str());
      return false;
    case DataFolderLock::Outcome::unavailable:
      Debug::LogWarning("Data folder: " + error);
      return true;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // First, so a quit signal that arrives while the flags are read is still heard (it used to be
  // lost when the process started with SIGHUP ignored, as under nohup).
  QuitSignals::Install();
  Options options;
  bool exitNow = false;
  if (int code = ParseOptions(argc, argv, options, exitNow); exitNow) return code;

  SessionRecording replay;
  if (!options.replay.empty()) {
    if (auto error = Session::PrepareReplay(options, replay)) {
      std::fprintf(stderr, "pelmora: %s\n", error->c_str());
      return 2;
    }
  }
  Random::InitState(options.seed);
  Autopilot::requested = options.autopilot;
  Debug::verbose = options.verbose;
  Screen::width = options.width;
  Screen::height = options.height;
  if (options.replay.empty()) {
    Application::persistentDataPath =
        options.dataDir.empty() ? Platform::DefaultDataDir() : PlatformPaths::Prepare(options.dataDir);
    if (!ClaimDataFolder(Application::persistentDataPath)) return 2;
  }
  std::unique_ptr<SessionRecorder> recording;
  if (!options.record.empty()) {
    std::string recordError;
    if (!(recording = Session::StartRecording(options, recordError))) {
      std::fprintf(stderr, "pelmora: %s\n", recordError.c_str());
      return 1;
    }
    recorder = recording.get();
  }
  std::string error;
  const auto content = ContentFolder::Find(Platform::ExecutableDir(), &error);
  if (!content) {
    std::fprintf(stderr, "pelmora: %s\n", error.c_str());
    return 1;
  }
  Application::contentPath = *content;
  Debug::LogVerbose("Content: " + *content);
  if (auto fault = Localization::Open("en")) {
    std::fprintf(stderr, "pelmora: %s\n", fault->c_str());
    return 1;
  }

  // On the heap: the web platform's loop outlives this function's stack.
  auto engine = std::make_unique<Engine>();
  if (!options.inputScript.empty()) {
    if (auto scriptError = Input::LoadScript(options.inputScript)) {
      std::fprintf(stderr, "pelmora: %s\n", scriptError->c_str());
      return 2;
    }
  }
  if (recorder) Session::ListenToInput(*recorder);
  if (!options.replay.empty()) Session::QueueReplayInput(replay);
  SceneManager& scenes = SceneManager::Get();
  if (!scenes.LoadBuildSettings(Application::contentPath, &error) || !scenes.LoadScene(0, &error)) {
    std::fprintf(stderr, "pelmora: %s\n", error.c_str());
    return 1;
  }

  int code = options.replay.empty() ? Run(*engine, options) : Session::RunReplay(*engine, replay);
  if (!options.dumpState.empty() && !WriteDump(options.dumpState)) code = code ? code : 1;
  return code;
}

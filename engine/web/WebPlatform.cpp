// The web platform: the game in a browser page (WebGL2, html5 input, Web Audio, IndexedDB).
#include <emscripten.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/frame/Platform.h"
#include "engine/platform/RewardedVideoService.h"
#include "engine/platform/StorageService.h"
#include "engine/scenefile/SceneManager.h"
#include "engine/scenefile/StateDump.h"
#include "engine/web/BrowserStorage.h"
#include "engine/web/WebApp.h"
#include "engine/web/WebHaptics.h"
#include "engine/web/WebRewardedVideoService.h"

namespace {

constexpr const char* dataDir = "/data";  // IDBFS, mounted by the page's pre.js

WebApp* running = nullptr;  // lives as long as the page

// Emscripten starts with a umask of 0777, so saves made "with the umask's mode" would be
// unreadable (its file system checks modes). The usual desktop mask, before main runs.
[[maybe_unused]] const mode_t fileMask = ::umask(022);

// Log lines as the browser's console sorts them: ordinary lines, warnings and errors.
EM_JS(void, ConsoleLine, (int level, const char* line), {
  var text = UTF8ToString(line);
  if (level >= 3) console.error(text);
  else if (level === 2) console.warn(text);
  else console.log(text);
});

// From before main on, so no line goes the way of standard error (all console warnings).
[[maybe_unused]] const bool consoleLog = [] {
  Debug::SetSink([](Debug::Level level, const std::string& line) { ConsoleLine(int(level), line.c_str()); });
  return true;
}();

void InstallServices() {
  StorageService::Install(std::make_unique<BrowserStorage>(dataDir));
  WebHaptics::Install();
  if (WebRewardedVideoService::PageHasHook()) {
    RewardedVideoService::Install(std::make_unique<WebRewardedVideoService>());
    Debug::Log("web: rewarded videos from the page");
  }
}

}  // namespace

namespace Platform {

const char* Name() { return "web"; }

std::string DefaultDataDir() { return dataDir; }

// The preloaded data file puts the content where an installed game keeps it: /share/pelmora.
std::string ExecutableDir() { return "/bin"; }

bool HasDisplay() { return true; }

bool RunWindow(Engine& engine, const WindowSettings& settings, int*, std::string* error) {
  InstallServices();
  FrameDriver::Settings frames = settings.frames;
  frames.escapeQuits = false;  // a page cannot close its tab; Escape keeps its browser meaning
  auto* app = new WebApp(engine, frames);  // never freed: the loop outlives main
  if (!app->Open(error)) {
    // No headless fallback here: an endless loop would freeze the page. Tell it and stop.
    delete app;
    EM_ASM({
      if (Module.onStartFailed) Module.onStartFailed(UTF8ToString($0));
    }, error ? error->c_str() : "");
    emscripten_force_exit(1);
  }
  running = app;
  app->Run();
}

}  // namespace Platform

// For the page and its tests: the game state as JSON ({"scene", "frames", "frameMs", then the state
// dump's sections: money, player, ...}). The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pelmora_state() {
  static std::string text;
  nlohmann::ordered_json state;
  state["scene"] = SceneManager::Get().ActiveSceneIndex();
  state["frames"] = running ? running->Driver().FramesRun() : 0;
  state["frameMs"] = running ? running->Driver().FrameMilliseconds() : 0.0f;
  const nlohmann::ordered_json sections = StateDump::DumpSections();  // outlives the loop
  for (const auto& [name, value] : sections.items()) state[name] = value;
  text = state.dump();
  return text.c_str();
}

// The page's control for the recording (?record): downloads the session as it stands; 0 when
// nothing is recorded.
extern "C" EMSCRIPTEN_KEEPALIVE int pelmora_download_recording() { return running && running->DownloadRecording(); }

// For the page's tests: the whole state as `--dump-state` writes it, scene nodes and all, to
// hold against a replay on the desktop. The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pelmora_dump() {
  static std::string text;
  text = StateDump::DumpAll().dump();
  return text.c_str();
}

// The page goes out of sight (another tab, the phone's home screen): save now.
extern "C" EMSCRIPTEN_KEEPALIVE void pelmora_suspend() { Application::NotifyPause(); }

#include "engine/web/WebApp.h"

#include <emscripten.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/scenefile/SceneManager.h"

namespace {

void Loop(void* app) { static_cast<WebApp*>(app)->Frame(); }

// A screenshot (P) becomes a download: a page has no folder of its own to keep it in.
EM_JS(void, DownloadFile, (const char* name, const uint8_t* bytes, int size), {
  var blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type: 'image/png'});
  var link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = UTF8ToString(name);
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
});

}  // namespace

WebApp::WebApp(Engine& e, FrameDriver::Settings settings) : engine(e), input(canvas), driver(e, std::move(settings)) {}

bool WebApp::Open(std::string* error) {
  if (!canvas.Open(error)) return false;
  presenter = std::make_unique<GlPresenter>(canvas);
  if (!presenter->Init(canvas.AffordableSamples(), error)) return false;
  Debug::Log("web: " + GlDescription());
  if (AudioSystem* audio = engine.GetSystem<AudioSystem>()) sound = std::make_unique<WebAudioOutput>(audio->Mixer());
  input.Attach([this] {
    if (sound) sound->Start();
  });
  driver.SetPresenter(presenter.get());
  driver.SetScreenshotKeeper([](const std::string& name, const std::vector<uint8_t>& png) {
    DownloadFile(name.c_str(), png.data(), int(png.size()));
    Debug::Log("screenshot: downloaded " + name);
  });
  return true;
}

void WebApp::Run() {
  emscripten_set_main_loop_arg(Loop, this, 0, true);
  std::abort();  // not reached: the call above unwinds to the browser
}

void WebApp::Frame() {
  pacer.SetTargetRate(Application::targetFrameRate);
  // A display faster than the target draws every other frame or so; 2 ms of slack keeps a
  // 60 Hz display at 60 when the target is 60.
  if (pacer.SecondsSinceFrameStart() + 0.002f < pacer.TargetSeconds()) return;
  const float seconds = pacer.BeginFrame();
  canvas.FitToPage();
  driver.Tick(seconds);
  if (sound) sound->TopUp();
  ReportScene();
  if (!driver.Running()) End();
}

// The page learns when each scene first draws (its loading screen waits for the game scene).
void WebApp::ReportScene() {
  const int scene = SceneManager::Get().ActiveSceneIndex();
  if (scene == reportedScene) return;
  reportedScene = scene;
  EM_ASM({
    if (Module.onSceneShown) Module.onSceneShown($0, $1);
  }, scene, driver.FramesRun());
}

// The game quit (Escape, or a limit): save through the quit handlers and stop drawing.
void WebApp::End() {
  const int code = driver.Finish();
  emscripten_cancel_main_loop();
  input.Detach();
  EM_ASM({
    if (Module.onGameEnded) Module.onGameEnded($0);
  }, code);
}

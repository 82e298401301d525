#include "engine/web/WebApp.h"

#include <emscripten.h>

#include <chrono>
#include <cstdlib>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/scenefile/SceneManager.h"

namespace {

void Loop(void* app) { static_cast<WebApp*>(app)->Frame(); }

}  // namespace

WebApp::WebApp(Engine& e, FrameDriver::Settings settings) : engine(e), input(canvas), driver(e, std::move(settings)) {}

bool WebApp::Open(std::string* error) {
  if (!canvas.Open(error)) return false;
  presenter = std::make_unique<GlPresenter>(canvas);
  // Four samples cost a phone's GPU little; SwiftShader plays without (GlPresenter decides).
  if (!presenter->Init(4, error)) return false;
  Debug::Log("web: " + GlDescription());
  if (AudioSystem* audio = engine.GetSystem<AudioSystem>()) sound = std::make_unique<WebAudioOutput>(audio->Mixer());
  input.Attach([this] {
    if (sound) sound->Start();
  });
  driver.SetPresenter(presenter.get());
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

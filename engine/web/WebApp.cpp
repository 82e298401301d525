#include "engine/web/WebApp.h"

#include <emscripten.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/frame/SessionRecording.h"
#include "engine/input/Input.h"
#include "engine/scenefile/SceneManager.h"

namespace {

void Loop(void* app) { static_cast<WebApp*>(app)->Frame(); }

// The key that hands the session being recorded (?record) to the player as a download.
constexpr std::string_view recordingKey = "R";

// A screenshot (P) or a recording becomes a download: a page has no folder of its own to keep it in.
EM_JS(void, DownloadFile, (const char* name, const char* type, const uint8_t* bytes, int size), {
  var blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {type: UTF8ToString(type)});
  var link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = UTF8ToString(name);
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
});

// Named for the moment and the frame, so several downloads keep apart and say how far they go.
std::string RecordingName(int frame) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return fmt::format("pelmora-session-{}-frame-{}.jsonl", stamp, frame);
}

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
    DownloadFile(name.c_str(), "image/png", png.data(), int(png.size()));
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
  if (driver.Recorder() && Input::GetKeyDown(recordingKey)) DownloadRecording();
  if (sound) sound->TopUp();
  ReportScene();
  if (!driver.Running()) End();
}

// After a frame (R) or between frames (the page's control): the copy ends after the last frame
// the engine ran, so a replay stops where the player's game stood.
bool WebApp::DownloadRecording() {
  SessionRecorder* recorder = driver.Recorder();
  if (!recorder) return false;
  std::string error;
  const auto text = recorder->SoFar(Time::frameCount, &error);
  if (!text) {
    Debug::LogError("recording: " + error);
    return false;
  }
  const std::string name = RecordingName(Time::frameCount);
  DownloadFile(name.c_str(), "application/x-ndjson", reinterpret_cast<const uint8_t*>(text->data()), int(text->size()));
  Debug::Log("recording: downloaded " + name);
  return true;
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

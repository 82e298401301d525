#include "engine/window/WindowApp.h"

#include <SDL.h>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace {
constexpr float fixedFrame = 1.0f / 60.0f;
}  // namespace

WindowApp::WindowApp(Engine& e, Options o)
    : engine(e), options(std::move(o)), driver(e, {options.frameLimit, options.secondsLimit, options.screenshotPath, true, options.recorder}) {}

WindowApp::~WindowApp() {
  driver.SetPresenter(nullptr);
  sound.Close();
  haptics.Close();
  presenter.reset();
  window.Close();
}

bool WindowApp::Open(std::string* error) {
  // A touch must not also arrive as a mouse press.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  const GlWindow::Settings settings{options.width, options.height, options.title, true, options.allowEs};
  if (!window.Open(settings, error)) return false;
  if (window.IsSoftware()) KeepFreedMemory();
  presenter = std::make_unique<GlPresenter>(window);
  if (!presenter->Init(options.samples, error)) return false;
  Debug::Log("window: " + window.Description());
  if (options.sound)
    if (AudioSystem* audio = engine.GetSystem<AudioSystem>()) sound.Open(audio->Mixer());
  if (options.sound) haptics.Open();  // a run that repeats exactly stays as still as it is silent
  driver.SetPresenter(presenter.get());
  return true;
}

// A software renderer frees its binning memory every frame and asks for it again; glibc
// would hand it back to the system each time and page-fault it in anew, doubling the frame.
void WindowApp::KeepFreedMemory() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

int WindowApp::Run() {
  while (driver.Running()) {
    pacer.SetTargetRate(Application::targetFrameRate);
    window.SetSwapInterval(options.fixedStep ? 0 : std::max(Application::vSyncCount, 0));
    const float real = pacer.BeginFrame();
    RunFrame(options.fixedStep ? fixedFrame : real);
    if (!options.fixedStep) pacer.WaitForFrameEnd();
  }
  return driver.Finish();
}

void WindowApp::RunFrame(float seconds) {
  events.Pump(window.Handle());
  driver.Tick(seconds);
}

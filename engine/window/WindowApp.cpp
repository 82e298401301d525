#include "engine/window/WindowApp.h"

#include <SDL.h>

#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <fmt/format.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/StorageService.h"
#include "engine/window/PngFile.h"

namespace {
constexpr float fixedFrame = 1.0f / 60.0f;
using Clock = std::chrono::steady_clock;
}  // namespace

WindowApp::WindowApp(Engine& e, Options o) : engine(e), options(std::move(o)), created(Clock::now()) {}

WindowApp::~WindowApp() {
  Application::screenshotHandler = nullptr;
  sound.Close();
  renderer.reset();
  window.Close();
}

bool WindowApp::Open(std::string* error) {
  // A touch must not also arrive as a mouse press.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  const GlWindow::Settings settings{options.width, options.height, options.title, true, options.allowEs};
  if (!window.Open(settings, error)) return false;
  if (window.IsSoftware()) KeepFreedMemory();
  renderer = std::make_unique<Renderer>();
  // Multisampling costs a software renderer more than the whole frame; it plays without.
  const Renderer::Settings quality{window.IsSoftware() ? 0 : options.samples, options.samples};
  if (!renderer->Init(window.IsEs(), quality, error)) return false;
  Debug::Log("window: " + window.Description());
  if (options.sound)
    if (AudioSystem* audio = engine.GetSystem<AudioSystem>()) sound.Open(audio->Mixer());
  Application::screenshotHandler = [this](const std::string& file) { pendingScreenshots.push_back(file); };
  UpdateScreenSize();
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
  double gameSeconds = 0.0;
  while (!Application::quitRequested && !LimitReached(gameSeconds)) {
    pacer.SetTargetRate(Application::targetFrameRate);
    const float real = pacer.BeginFrame();
    const float seconds = options.fixedStep ? fixedFrame : real;
    RunFrame(seconds);
    gameSeconds += seconds;
    if (!options.fixedStep) pacer.WaitForFrameEnd();
  }
  if (!options.screenshotPath.empty() && !WriteScreenshot(options.screenshotPath) &&
      Application::exitCode == 0)
    Application::exitCode = 1;
  return Application::exitCode;
}

bool WindowApp::LimitReached(double gameSeconds) const {
  if (options.frameLimit >= 0 && frames >= options.frameLimit) return true;
  return options.secondsLimit >= 0.0 && gameSeconds + 1e-6 >= options.secondsLimit;
}

void WindowApp::RunFrame(float seconds) {
  const Clock::time_point start = Clock::now();
  events.Pump(window.Handle());
  UpdateScreenSize();
  engine.Frame(seconds);
  DrawFrame();
  ++frames;
  const float ms = std::chrono::duration<float, std::milli>(Clock::now() - start).count();
  smoothedFrameMs = frames == 1 ? ms : smoothedFrameMs + (ms - smoothedFrameMs) * 0.1f;
}

void WindowApp::UpdateScreenSize() {
  const glm::ivec2 size = window.DrawableSize();
  if (size.x <= 0 || size.y <= 0) return;
  Screen::width = size.x;
  Screen::height = size.y;
}

void WindowApp::DrawFrame() {
  const glm::ivec2 size{Screen::width, Screen::height};
  renderer->Render(engine, size, Time::unscaledTime, events.overlayVisible ? OverlayLines() : std::vector<std::string>{});
  TakePendingScreenshots();
  renderer->Present(window.DrawableSize());
  window.Swap();
  if (firstFrameSeconds < 0.0) firstFrameSeconds = std::chrono::duration<double>(Clock::now() - created).count();
}

// Figures of the previous frame: this one is still being drawn.
std::vector<std::string> WindowApp::OverlayLines() const {
  const DrawStats& stats = renderer->Stats();
  return {fmt::format("frame {:.2f} ms  ({:.0f} fps possible)", smoothedFrameMs,
                      smoothedFrameMs > 0.0f ? 1000.0f / smoothedFrameMs : 0.0f),
          fmt::format("draw calls {}  instances {}", stats.drawCalls, stats.instances),
          fmt::format("triangles {}", stats.triangles),
          fmt::format("{}x{}  {}  {}", Screen::width, Screen::height,
                      renderer->Samples() > 1 ? fmt::format("{}x MSAA", renderer->Samples()) : "no MSAA",
                      window.IsEs() ? "GL ES" : "GL core")};
}

// Names without a folder go to the store (the data directory), as a phone keeps its screenshots.
void WindowApp::TakePendingScreenshots() {
  for (const std::string& file : pendingScreenshots) {
    if (std::filesystem::path(file).has_parent_path()) {
      if (WriteScreenshot(file)) Debug::Log("screenshot: " + file);
      continue;
    }
    StorageService& storage = StorageService::Get();
    const glm::ivec2 size{Screen::width, Screen::height};
    const std::vector<uint8_t> png = EncodePng(renderer->Capture(engine, size, Time::unscaledTime), size);
    std::string error = png.empty() ? "no image" : "";
    if (!png.empty() && storage.Write(file, png, &error)) Debug::Log("screenshot: " + storage.Where(file));
    else Debug::LogError("cannot write the screenshot " + storage.Where(file) + " (" + error + ")");
  }
  pendingScreenshots.clear();
}

bool WindowApp::WriteScreenshot(const std::string& path) {
  std::string error;
  const glm::ivec2 size{Screen::width, Screen::height};
  if (!WritePng(path, renderer->Capture(engine, size, Time::unscaledTime), size, &error)) {
    Debug::LogError(error);
    return false;
  }
  return true;
}

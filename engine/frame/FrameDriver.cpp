/*
 * Advances the run one frame at a time: Tick refreshes the screen size, runs the engine, reads the
 * developer keys and draws, then updates the counters that Running compares with the limits. A
 * caller loops while Running holds and then calls Finish for the exit code. Screenshots asked for
 * during a frame wait in a list until Draw has drawn it. Without a presenter the same path runs
 * with the drawing left out.
 */
#include "engine/frame/FrameDriver.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/frame/FramePresenter.h"
#include "engine/core/Time.h"
#include "engine/frame/QuitSignals.h"
#include "engine/frame/SessionRecording.h"
#include "engine/input/Input.h"
#include "engine/input/Keys.h"
#include "engine/platform/FileStore.h"
#include "engine/platform/StorageService.h"

FrameDriver::FrameDriver(Engine& e, Settings s) : engine(e), settings(std::move(s)), created(Clock::now()) {}

// The screenshot handler captures this driver, so it has to be cleared before the object is gone.
FrameDriver::~FrameDriver() { SetPresenter(nullptr); }

void FrameDriver::SetPresenter(FramePresenter* drawer) {
  presenter = drawer;
  if (!presenter) {
    Application::screenshotHandler = nullptr;
    return;
  }
  Application::screenshotHandler = [this](const std::string& file) { pendingScreenshots.push_back(file); };
  UpdateScreenSize();
}

bool FrameDriver::Running() const {
  if (finished || Application::quitRequested || QuitSignals::Received() != 0) return false;
  if (settings.frameLimit >= 0 && frames >= settings.frameLimit) return false;
  // The margin absorbs rounding in the summed steps: 0.9999999 against a limit of 1 counts as
  // reached and adds no extra frame.
  return settings.secondsLimit < 0.0 || gameSeconds + 1e-6 < settings.secondsLimit;
}

void FrameDriver::Tick(float seconds) {
  const Clock::time_point start = Clock::now();
  UpdateScreenSize();
  // The engine advances frameCount inside Frame, so the frame about to run has the next number.
  if (settings.recorder) settings.recorder->BeginFrame(Time::frameCount + 1, seconds, {Screen::width, Screen::height});
  engine.Frame(seconds);
  HandleDevKeys();
  Draw();
  ++frames;
  gameSeconds += seconds;
  const float ms = std::chrono::duration<float, std::milli>(Clock::now() - start).count();
  // The first frame sets the average outright; later ones move it a tenth of the way, so 10 ms
  // followed by a 20 ms frame gives 11.
  smoothedFrameMs = frames == 1 ? ms : smoothedFrameMs + (ms - smoothedFrameMs) * 0.1f;
}

// Read after the frame's input snapshot, so a key pressed in this frame acts in this frame.
void FrameDriver::HandleDevKeys() {
  if (settings.escapeQuits && Input::GetKeyDown(Keys::escape)) Application::Quit();
  if (Input::GetKeyDown(Keys::f1)) overlayVisible = !overlayVisible;
}

int FrameDriver::Finish() {
  if (finished) return Application::exitCode;
  finished = true;
  if (settings.recorder) settings.recorder->End(Time::frameCount);
  if (!settings.screenshotPath.empty()) {
    const bool written = presenter && WriteScreenshotFile(settings.screenshotPath);
    if (!presenter) Debug::LogError("no screenshot without a window: " + settings.screenshotPath);
    // A failed screenshot only replaces a code of 0; a code the game has set stays.
    if (!written && Application::exitCode == 0) Application::exitCode = 1;
  }
  Application::NotifyQuit();
  // Comes last, so a signal outranks the codes set above: SIGTERM is 15 and gives 143.
  if (const int signal = QuitSignals::Received()) Application::exitCode = 128 + signal;
  return Application::exitCode;
}

int FrameDriver::RunHeadless(float frameSeconds) {
  while (Running()) Tick(frameSeconds);
  return Finish();
}

void FrameDriver::UpdateScreenSize() {
  if (!presenter) return;
  const glm::ivec2 size = presenter->DrawableSize();
  // An unknown size keeps the last good one.
  if (size.x <= 0 || size.y <= 0) return;
  Screen::width = size.x;
  Screen::height = size.y;
}

void FrameDriver::Draw() {
  if (!presenter) return;
  presenter->Draw(engine, overlayVisible ? OverlayLines() : std::vector<std::string>{});
  TakePendingScreenshots();
  presenter->Show();
  if (firstFrameSeconds < 0.0) firstFrameSeconds = std::chrono::duration<double>(Clock::now() - created).count();
}

// Figures of the previous frame: this one is still being drawn.
std::vector<std::string> FrameDriver::OverlayLines() const {
  std::vector<std::string> lines{fmt::format("frame {:.2f} ms  ({:.0f} fps possible)", smoothedFrameMs,
                                             smoothedFrameMs > 0.0f ? 1000.0f / smoothedFrameMs : 0.0f)};
  for (std::string& line : presenter->OverlayDetails()) lines.push_back(std::move(line));
  return lines;
}

// Names without a folder go to the store (the data directory), as a phone keeps its screenshots.
void FrameDriver::TakePendingScreenshots() {
  for (const std::string& file : pendingScreenshots) {
    // "a.png" goes to the store, while "shots/a.png" is written at that path.
    if (!std::filesystem::path(file).has_parent_path()) StoreScreenshot(file);
    else if (WriteScreenshotFile(file)) Debug::Log("screenshot: " + file);
  }
  pendingScreenshots.clear();
}

// Needs a presenter: Finish tests for one first, and Draw returns early without one.
bool FrameDriver::WriteScreenshotFile(const std::string& path) {
  const std::vector<uint8_t> png = presenter->ScreenshotPng(engine);
  std::string error = png.empty() ? "no image" : "";
  if (!png.empty() && FileStore::WriteDurably(path, png, &error)) return true;
  Debug::LogError("cannot write the screenshot " + path + " (" + error + ")");
  return false;
}

void FrameDriver::StoreScreenshot(const std::string& name) {
  const std::vector<uint8_t> png = presenter->ScreenshotPng(engine);
  // An empty image skips the keeper and falls through to the error message below.
  if (screenshotKeeper && !png.empty()) {
    screenshotKeeper(name, png);
    return;
  }
  StorageService& storage = StorageService::Get();
  std::string error = png.empty() ? "no image" : "";
  if (!png.empty() && storage.Write(name, png, &error)) Debug::Log("screenshot: " + storage.Where(name));
  else Debug::LogError("cannot write the screenshot " + storage.Where(name) + " (" + error + ")");
}

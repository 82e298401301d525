#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Engine;
class FramePresenter;
class SessionRecorder;

// The one frame loop body every platform calls: the desktop window and the web page once per
// displayed frame, headless runs in a plain loop. It keeps the frame and game-time limits,
// takes screenshots, shows the overlay (F1), quits on Escape or a quit signal (QuitSignals),
// and ends the run: a final screenshot, then the application's quit handlers (where the game
// saves).
class FrameDriver {
 public:
  struct Settings {
    int frameLimit = -1;         // stop after this many frames; -1: no limit
    double secondsLimit = -1.0;  // stop after this much game time; -1: no limit
    std::string screenshotPath;  // PNG of the final frame, if set (needs a presenter)
    bool escapeQuits = true;     // false where the program cannot close itself (a web page)
    SessionRecorder* recorder = nullptr;  // not owned; told each frame's length and the end
  };

  FrameDriver(Engine& engine, Settings settings);  // the engine must outlive the driver
  ~FrameDriver();
  FrameDriver(const FrameDriver&) = delete;
  FrameDriver& operator=(const FrameDriver&) = delete;

  void SetPresenter(FramePresenter* presenter);  // not owned; null draws nothing
  // Takes each screenshot named without a folder instead of the store (a web page downloads it).
  using ScreenshotKeeper = std::function<void(const std::string& name, const std::vector<uint8_t>& png)>;
  void SetScreenshotKeeper(ScreenshotKeeper keeper) { screenshotKeeper = std::move(keeper); }
  bool Running() const;          // false once the game quit or a limit was reached
  void Tick(float seconds);      // one frame of that much game time (before time scale)
  int Finish();                  // ends the run once; returns Application::exitCode
  int RunHeadless(float frameSeconds);  // Tick at a fixed step until not Running, then Finish

  int FramesRun() const { return frames; }
  SessionRecorder* Recorder() const { return settings.recorder; }  // null when not recording
  double GameSeconds() const { return gameSeconds; }
  double SecondsToFirstFrame() const { return firstFrameSeconds; }  // from construction; -1 before
  float FrameMilliseconds() const { return smoothedFrameMs; }  // work per frame, smoothed
  bool OverlayVisible() const { return overlayVisible; }
  void SetOverlayVisible(bool visible) { overlayVisible = visible; }

 private:
  using Clock = std::chrono::steady_clock;
  void HandleDevKeys();
  void UpdateScreenSize();
  void Draw();
  std::vector<std::string> OverlayLines() const;
  void TakePendingScreenshots();
  bool WriteScreenshotFile(const std::string& path);
  void StoreScreenshot(const std::string& name);

  Engine& engine;
  Settings settings;
  FramePresenter* presenter = nullptr;
  std::vector<std::string> pendingScreenshots;
  ScreenshotKeeper screenshotKeeper;
  Clock::time_point created;
  double firstFrameSeconds = -1.0;
  double gameSeconds = 0.0;
  float smoothedFrameMs = 0.0f;  // work per frame, without the platform's wait
  int frames = 0;
  bool overlayVisible = false;
  bool finished = false;
};

#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/window/AudioOutput.h"
#include "engine/window/EventPump.h"
#include "engine/window/FramePacer.h"
#include "engine/window/GlWindow.h"

class Engine;

// The window build's main loop: pumps window and input events, runs the engine's frame,
// draws it, and keeps to the target frame rate (Application::targetFrameRate, else 60).
// Escape or closing the window quits; F1 shows the frame-time and draw-call overlay.
class WindowApp {
 public:
  struct Options {
    int width = 540;
    int height = 960;
    int frameLimit = -1;         // stop after this many frames; -1: no limit
    double secondsLimit = -1.0;  // stop after this much game time; -1: no limit
    bool fixedStep = false;      // every frame advances 1/60 s and nothing sleeps (repeatable runs)
    bool sound = true;           // open a sound device for the engine's mix
    std::string screenshotPath;  // PNG of the final frame, if set
    std::string title = "Pelmora";
    int samples = 4;             // multisampling; a software renderer keeps it for screenshots
    bool allowEs = true;         // false: a desktop 3.3 core context only
  };

  WindowApp(Engine& engine, Options options);  // the engine must outlive the app
  ~WindowApp();
  WindowApp(const WindowApp&) = delete;
  WindowApp& operator=(const WindowApp&) = delete;

  bool Open(std::string* error);  // window, context, renderer and sound; false with the reason
  int Run();                      // until quit or a limit; returns Application::exitCode
  void RunFrame(float seconds);   // one frame of the given game length
  // The world as the last frame left it, drawn at full quality; false (logged) on failure.
  bool WriteScreenshot(const std::string& path);

  Renderer& GetRenderer() { return *renderer; }  // after a successful Open
  GlWindow& Window() { return window; }
  const AudioOutput& Sound() const { return sound; }
  int FramesRun() const { return frames; }
  double SecondsToFirstFrame() const { return firstFrameSeconds; }  // from construction; -1 before
  void SetOverlayVisible(bool visible) { events.overlayVisible = visible; }
  bool OverlayVisible() const { return events.overlayVisible; }

 private:
  static void KeepFreedMemory();
  void UpdateScreenSize();
  void DrawFrame();
  std::vector<std::string> OverlayLines() const;
  void TakePendingScreenshots();
  bool LimitReached(double gameSeconds) const;

  Engine& engine;
  Options options;
  GlWindow window;
  std::unique_ptr<Renderer> renderer;  // lives inside the window's GL context
  AudioOutput sound;
  EventPump events;
  FramePacer pacer;
  std::vector<std::string> pendingScreenshots;
  std::chrono::steady_clock::time_point created;
  double firstFrameSeconds = -1.0;
  float smoothedFrameMs = 0.0f;  // work per frame, without the sleep
  int frames = 0;
};

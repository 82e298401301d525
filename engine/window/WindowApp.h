#pragma once
#include <memory>
#include <string>

#include "engine/frame/FrameDriver.h"
#include "engine/frame/FramePacer.h"
#include "engine/render/GlPresenter.h"
#include "engine/window/AudioOutput.h"
#include "engine/window/SdlHaptics.h"
#include "engine/window/EventPump.h"
#include "engine/window/GlWindow.h"

class Engine;
class SessionRecorder;

// The SDL platform's main loop: pumps window and input events, runs the frame driver, and
// keeps to the target frame rate (Application::targetFrameRate, else 60), waiting
// Application::vSyncCount display refreshes per swap where the driver can. Closing the window
// quits; the driver handles the rest (Escape, F1, limits, screenshots).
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
    SessionRecorder* recorder = nullptr;  // not owned; see FrameDriver::Settings
  };

  WindowApp(Engine& engine, Options options);  // the engine must outlive the app
  ~WindowApp();
  WindowApp(const WindowApp&) = delete;
  WindowApp& operator=(const WindowApp&) = delete;

  bool Open(std::string* error);  // window, context, renderer and sound; false with the reason
  int Run();                      // until quit or a limit, then ends the run; returns Application::exitCode
  void RunFrame(float seconds);   // one frame of the given game length

  Renderer& GetRenderer() { return presenter->GetRenderer(); }  // after a successful Open
  GlWindow& Window() { return window; }
  const AudioOutput& Sound() const { return sound; }
  int FramesRun() const { return driver.FramesRun(); }
  double SecondsToFirstFrame() const { return driver.SecondsToFirstFrame(); }
  void SetOverlayVisible(bool visible) { driver.SetOverlayVisible(visible); }
  bool OverlayVisible() const { return driver.OverlayVisible(); }

 private:
  static void KeepFreedMemory();

  Engine& engine;
  Options options;
  GlWindow window;
  std::unique_ptr<GlPresenter> presenter;  // lives inside the window's GL context
  AudioOutput sound;
  SdlHaptics haptics;
  EventPump events;
  FramePacer pacer;
  FrameDriver driver;
};

#pragma once
#include <memory>
#include <string>

#include "engine/frame/FrameDriver.h"
#include "engine/frame/FramePacer.h"
#include "engine/render/GlPresenter.h"
#include "engine/web/WebAudioOutput.h"
#include "engine/web/WebCanvas.h"
#include "engine/web/WebInput.h"

class Engine;

// The web platform's main loop: the browser's animation frame calls Frame, which runs the
// frame driver with the real frame time (capped as on the desktop) and keeps to
// Application::targetFrameRate by skipping animation frames that come too early.
class WebApp {
 public:
  WebApp(Engine& engine, FrameDriver::Settings settings);  // the engine must outlive the app
  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  bool Open(std::string* error);  // canvas, context, renderer, input; false with the reason
  [[noreturn]] void Run();        // hands the loop to the browser
  void Frame();
  // The session being recorded as it stands, downloaded (R, or the page's control); false when
  // nothing is recorded or the file cannot be read back.
  bool DownloadRecording();
  const FrameDriver& Driver() const { return driver; }

 private:
  void ReportScene();
  void End();

  Engine& engine;
  WebCanvas canvas;
  std::unique_ptr<GlPresenter> presenter;
  WebInput input;
  std::unique_ptr<WebAudioOutput> sound;
  FramePacer pacer;
  FrameDriver driver;
  int reportedScene = -1;
};

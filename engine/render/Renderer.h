#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DrawStats.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/View.h"

class Engine;

// Draws a whole frame of the current engine: the world through its first active camera,
// then the interface on top. Needs a current GL context for its whole life.
class Renderer {
 public:
  struct Settings {
    int samples = 4;         // multisampling while playing; fewer where the driver offers fewer
    int captureSamples = 4;  // for screenshots
  };

  bool Init(bool es, const Settings& settings, std::string* error);  // false with the reason
  // Into the off-screen image; `overlayLines` go in a debug panel over everything.
  void Render(Engine& engine, glm::ivec2 size, float seconds, const std::vector<std::string>& overlayLines = {});
  void Present(glm::ivec2 windowSize);                           // into the window
  std::vector<uint8_t> ReadPixels() const { return target.ReadPixels(); }  // RGBA, bottom row first
  // The same world drawn once more at screenshot quality, read back; the window keeps the
  // frame drawn by Render.
  std::vector<uint8_t> Capture(Engine& engine, glm::ivec2 size, float seconds);
  glm::ivec2 FrameSize() const { return target.Size(); }
  int Samples() const { return target.Samples(); }
  const DrawStats& Stats() const { return stats; }
  const DrawList& LastDrawList() const { return scene.LastDrawList(); }
  Font& GetFont() { return ui.GetFont(); }

  // The view of the first active camera, or the default over-the-shoulder view without one.
  static View MakeView(glm::ivec2 size);

 private:
  void DrawInto(RenderTarget& image, int samples, Engine& engine, glm::ivec2 size, float seconds,
                const std::vector<std::string>& overlayLines);
  void ReportGlError();

  Settings settings;
  RenderTarget target;
  RenderTarget captureTarget;  // made on the first capture
  SceneRenderer scene;
  UiRenderer ui;
  DrawStats stats;
  bool imageFailureTold = false;
  bool glErrorTold = false;
};

#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/render/GlSurface.h"

struct SDL_Window;

// The game window with its OpenGL context: OpenGL ES 3.0 where the driver offers it,
// else a desktop 3.3 core context (the shaders are written for both).
class GlWindow : public GlSurface {
 public:
  struct Settings {
    int width = 540;
    int height = 960;
    std::string title = "Pelmora";
    bool resizable = true;
    bool allowEs = true;  // false goes straight to the desktop context
  };

  GlWindow() = default;
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  bool Open(const Settings& settings, std::string* error);  // false with the reason
  void Close();
  bool IsOpen() const { return window != nullptr; }
  void Swap() override;
  // Display refreshes to wait per swap (0: none, pacing is the caller's). Asks the driver
  // again only when the count changes; a driver that cannot is fine too.
  void SetSwapInterval(int refreshes);

  glm::ivec2 DrawableSize() const override;  // pixels; differs from the window size on high-DPI screens
  bool IsEs() const override { return es; }
  bool IsSoftware() const override { return software; }  // drawn by the CPU (llvmpipe and the like)
  const std::string& Description() const { return description; }  // e.g. "OpenGL ES 3.0 Mesa ..."
  SDL_Window* Handle() const { return window; }

 private:
  bool TryContext(const Settings& settings, bool wantEs);

  SDL_Window* window = nullptr;
  void* context = nullptr;
  bool es = false;
  bool software = false;
  bool ownsVideo = false;
  int swapInterval = -1;  // what the driver was last asked for
  std::string description;
};

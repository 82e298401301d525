#pragma once
#include <string>
#include <vector>

#include "engine/frame/FramePresenter.h"
#include "engine/render/Renderer.h"

class GlSurface;

// The frame driver's drawing backend on OpenGL: the renderer draws into its off-screen
// image, which is then copied onto the surface and shown. Lives inside the surface's context.
class GlPresenter : public FramePresenter {
 public:
  explicit GlPresenter(GlSurface& surface);  // the surface must outlive the presenter

  // Shaders, buffers and the font; false with the reason. `samples` is the multisampling
  // while playing (a software renderer plays without) and for screenshots.
  bool Init(int samples, std::string* error);
  Renderer& GetRenderer() { return renderer; }

  glm::ivec2 DrawableSize() const override;
  void Draw(Engine& engine, const std::vector<std::string>& overlayLines) override;
  void Show() override;
  std::vector<uint8_t> ScreenshotPng(Engine& engine) override;
  std::vector<std::string> OverlayDetails() const override;

 private:
  GlSurface& surface;
  Renderer renderer;
};

/*
 * Connects the frame driver to the renderer and the surface. Init must succeed before anything is
 * drawn; then each frame Draw renders at the Screen size, and Show copies the result to the
 * surface's own drawable size and swaps. Screenshots take the separate Capture path and do not
 * swap.
 */
#include "engine/render/GlPresenter.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/render/GlSurface.h"
#include "engine/render/PngFile.h"

GlPresenter::GlPresenter(GlSurface& s) : surface(s) {}

bool GlPresenter::Init(int samples, std::string* error) {
  // Multisampling costs a software renderer more than the whole frame; it plays without.
  const Renderer::Settings quality{surface.IsSoftware() ? 0 : samples, samples};
  return renderer.Init(surface.IsEs(), quality, error);
}

glm::ivec2 GlPresenter::DrawableSize() const { return surface.DrawableSize(); }

void GlPresenter::Draw(Engine& engine, const std::vector<std::string>& overlayLines) {
  renderer.Render(engine, {Screen::width, Screen::height}, Time::unscaledTime, overlayLines);
}

void GlPresenter::Show() {
  renderer.Present(surface.DrawableSize());
  surface.Swap();
}

std::vector<uint8_t> GlPresenter::ScreenshotPng(Engine& engine) {
  // Capture and EncodePng must get the same size, because it tells the encoder how to split the
  // pixels into rows.
  const glm::ivec2 size{Screen::width, Screen::height};
  return EncodePng(renderer.Capture(engine, size, Time::unscaledTime), size);
}

std::vector<std::string> GlPresenter::OverlayDetails() const {
  const DrawStats& stats = renderer.Stats();
  return {fmt::format("draw calls {}  instances {}", stats.drawCalls, stats.instances),
          fmt::format("triangles {}", stats.triangles),
          fmt::format("{}x{}  {}  {}", Screen::width, Screen::height,
                      renderer.Samples() > 1 ? fmt::format("{}x MSAA", renderer.Samples()) : "no MSAA",
                      surface.IsEs() ? "GL ES" : "GL core")};
}

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

class Engine;

// What the frame driver needs from a drawing backend. A run without one is headless.
class FramePresenter {
 public:
  virtual ~FramePresenter() = default;

  virtual glm::ivec2 DrawableSize() const = 0;  // pixels of the surface shown; 0 when unknown
  // Draws the engine's world and interface, with `overlayLines` in a panel over them.
  virtual void Draw(Engine& engine, const std::vector<std::string>& overlayLines) = 0;
  virtual void Show() = 0;  // puts the drawn frame on the screen
  // The frame drawn once more at full quality, as PNG bytes; empty on failure.
  virtual std::vector<uint8_t> ScreenshotPng(Engine& engine) = 0;
  virtual std::vector<std::string> OverlayDetails() const = 0;  // draw figures for the overlay
};

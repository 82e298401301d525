#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/render/GlSurface.h"

// The page's <canvas id="canvas"> with a WebGL2 context (the renderer's ES 3.0 shaders run on
// it as they are). Its drawing buffer follows the element's size on the page times the
// device's pixel ratio, at most two drawing pixels per CSS pixel unless the page asks for more
// (a phone at ratio 3 would draw 2.25 times the pixels for a picture that looks the same).
class WebCanvas : public GlSurface {
 public:
  static constexpr const char* selector = "#canvas";

  WebCanvas() = default;
  ~WebCanvas() override;
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  bool Open(std::string* error);  // false with the reason when the browser has no WebGL2
  void FitToPage();               // resizes the drawing buffer if the page or the ratio changed

  glm::ivec2 DrawableSize() const override { return size; }
  void Swap() override {}  // the browser shows the frame when the animation callback returns
  bool IsEs() const override { return true; }
  bool IsSoftware() const override { return software; }
  glm::vec2 PixelsPerCssPixel() const;
  int AffordableSamples() const;  // multisampling the device can draw at this size every frame

 private:
  int context = 0;
  glm::ivec2 size{0};
  bool software = false;
};

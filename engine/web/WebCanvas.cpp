#include "engine/web/WebCanvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/UIHitTargets.h"

namespace {

// WebGL names itself "WebKit WebGL"; the real renderer is behind the debug extension.
EM_JS(int, RendererIsSoftware, (), {
  var gl = GL.currentContext && GL.currentContext.GLctx;
  if (!gl) return 0;
  var info = gl.getExtension('WEBGL_debug_renderer_info');
  var name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
  return /SwiftShader|llvmpipe|softpipe|Software/i.test(name) ? 1 : 0;
});

// The page's setting (index.html: ?ratio=N), else 2: past two drawing pixels per CSS pixel a
// phone's screen shows little more, and the cost grows with the square of the ratio.
EM_JS(double, MaxPixelRatio, (), {
  var wanted = Number(Module.pelmoraMaxPixelRatio);
  return wanted > 0 ? wanted : 2;
});

// Gigabytes of memory the browser admits to (Chromium's navigator.deviceMemory), 0 if unknown.
EM_JS(double, DeviceMemory, (), { return Number(navigator.deviceMemory) || 0; });

}  // namespace

WebCanvas::~WebCanvas() {
  // Zero means never opened and a negative value is a failed creation; neither has a context to
  // destroy.
  if (context > 0) emscripten_webgl_destroy_context(context);
}

bool WebCanvas::Open(std::string* error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.depth = true;
  attributes.antialias = false;  // the renderer multisamples its own image where it pays
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  context = emscripten_webgl_create_context(selector, &attributes);
  if (context <= 0) {
    if (error) *error = "this browser offers no WebGL2";
    return false;
  }
  // RendererIsSoftware reads the current context, so this comes first.
  emscripten_webgl_make_context_current(context);
  software = RendererIsSoftware() != 0;
  FitToPage();
  return true;
}

void WebCanvas::FitToPage() {
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size(selector, &cssWidth, &cssHeight);
  const double ratio = std::min(emscripten_get_device_pixel_ratio(), MaxPixelRatio());
  const glm::ivec2 wanted{int(std::lround(cssWidth * ratio)), int(std::lround(cssHeight * ratio))};
  if (wanted.x <= 0 || wanted.y <= 0) return;
  if (wanted != size) emscripten_set_canvas_element_size(selector, wanted.x, wanted.y);
  size = wanted;
  UIHitTargets::minimumButtonPixels = float(44.0 * ratio);  // a finger's width, as phones' guidelines ask
}

glm::vec2 WebCanvas::PixelsPerCssPixel() const {
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size(selector, &cssWidth, &cssHeight);
  if (cssWidth <= 0.0 || cssHeight <= 0.0) return glm::vec2(1.0f);
  return {float(size.x / cssWidth), float(size.y / cssHeight)};
}

// Four samples where the buffer is small and the phone not a small one; two past about 1.5
// million pixels or on a phone with 2 GB or less. The renderer takes fewer where the driver
// offers fewer, and none on a software renderer.
int WebCanvas::AffordableSamples() const {
  const double memory = DeviceMemory();
  const bool large = double(size.x) * double(size.y) > 1.5e6;
  return large || (memory > 0.0 && memory <= 2.0) ? 2 : 4;
}

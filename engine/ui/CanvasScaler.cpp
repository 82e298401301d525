/*
 * Computes a canvas scale from the ratio of the screen to a reference resolution. Apply recomputes
 * it only when the screen or a setting differs from the recorded inputs, then writes it to the
 * canvas, whose Refresh calls Apply before placing itself.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Node.h"
#include "engine/core/SameBits.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"

PEL_REGISTER_COMPONENT(CanvasScaler);

float CanvasScaler::ScaleFor(const glm::vec2& screen, const glm::vec2& reference, ScreenMatchMode mode, float match) {
  // Also keeps zero and NaN sizes out of the division and the logarithms.
  if (!(reference.x > 0.0f) || !(reference.y > 0.0f) || !(screen.x > 0.0f) || !(screen.y > 0.0f)) return 1.0f;
  const glm::vec2 ratio = screen / reference;
  switch (mode) {
    case ScreenMatchMode::expand:
      return std::min(ratio.x, ratio.y);
    case ScreenMatchMode::shrink:
      return std::max(ratio.x, ratio.y);
    case ScreenMatchMode::matchWidthOrHeight:
      break;
  }
  // Blending in log space makes a width-doubled and a height-halved screen cancel out.
  const float logWeighted = Mathf::LerpUnclamped(std::log2(ratio.x), std::log2(ratio.y), Mathf::Clamp01(match));
  // For a reference of 800 x 600 and match 0.5, a 1600 x 300 screen has logs 1 and -1, which blend
  // to 0 and give scale 1.
  return std::exp2(logWeighted);
}

void CanvasScaler::Apply() {
  Canvas* canvas = canvasLookup.Find(node);
  if (!canvas) return;
  if (!ScaleHolds()) {
    const glm::vec2 screen(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    scale = ScaleFor(screen, referenceResolution, screenMatchMode, matchWidthOrHeight);
    scaledFor = {Screen::width, Screen::height, referenceResolution, screenMatchMode, matchWidthOrHeight};
    scaleKnown = true;
  }
  // Written even when the scale was kept, because scaleFactor may have been changed elsewhere.
  canvas->scaleFactor = scale;
}

bool CanvasScaler::ScaleHolds() const {
  return scaleKnown && scaledFor.width == Screen::width && scaledFor.height == Screen::height &&
         scaledFor.mode == screenMatchMode && SameBits(scaledFor.reference, referenceResolution) &&
         SameBits(scaledFor.match, matchWidthOrHeight);
}

bool CanvasScaler::KeptScaleHolds(float scaleFactor) const {
  return !canvasLookup.FoundIsQueued() && ScaleHolds() && SameBits(scale, scaleFactor);
}

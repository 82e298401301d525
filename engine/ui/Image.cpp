#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

PEL_REGISTER_COMPONENT(Image);

namespace {

using Fan = std::vector<glm::vec2>;

Fan Box(glm::vec2 lo, glm::vec2 hi) { return {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}; }

// Where the ray from the centre at `degrees` leaves the unit square.
glm::vec2 SquareEdge(float degrees) {
  const float a = degrees * Mathf::pi / 180.0f;
  const glm::vec2 d(std::cos(a), std::sin(a));
  return glm::vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
}

// A pie from the start direction through `sweep` degrees (negative turns clockwise), with
// a point at every square corner it passes so the edges stay on the square.
Fan Pie(float startDegrees, float sweep) {
  Fan fan{glm::vec2(0.5f), SquareEdge(startDegrees)};
  const float dir = sweep < 0.0f ? -1.0f : 1.0f;
  const float end = startDegrees + sweep;
  // The corners sit at 45 + 90k degrees.
  float corner = dir > 0 ? std::floor((startDegrees - 45.0f) / 90.0f + 1.0f) * 90.0f + 45.0f
                         : std::ceil((startDegrees - 45.0f) / 90.0f - 1.0f) * 90.0f + 45.0f;
  while ((end - corner) * dir > 1e-4f) {
    fan.push_back(SquareEdge(corner));
    corner += 90.0f * dir;
  }
  fan.push_back(SquareEdge(end));
  return fan;
}

}  // namespace

std::vector<glm::vec2> Image::FillShape() const {
  if (imageType != Type::filled) return Box({0, 0}, {1, 1});
  const float f = Mathf::Clamp01(fillAmount);
  if (!(f > 0.0f)) return {};
  switch (fillMethod) {
    case FillMethod::horizontal:
      return fillOrigin == 1 ? Box({1 - f, 0}, {1, 1}) : Box({0, 0}, {f, 1});
    case FillMethod::vertical:
      return fillOrigin == 1 ? Box({0, 1 - f}, {1, 1}) : Box({0, 0}, {1, f});
    case FillMethod::radial360:
      break;
  }
  static constexpr float originDegrees[4] = {270.0f, 0.0f, 90.0f, 180.0f};
  const float start = originDegrees[std::clamp(fillOrigin, 0, 3)];
  return Pie(start, (fillClockwise ? -360.0f : 360.0f) * f);
}

LocalRect Image::DrawRect(const glm::vec2& spritePixelSize) const {
  LocalRect r = PixelAdjustedRect();
  if (!preserveAspect || !(spritePixelSize.x > 0.0f) || !(spritePixelSize.y > 0.0f) || !(r.size.y > 0.0f)) return r;
  const UIRect* rect = Rect();
  const glm::vec2 pivot = rect ? rect->pivot : glm::vec2(0.5f);
  const float spriteRatio = spritePixelSize.x / spritePixelSize.y;
  if (spriteRatio > r.size.x / r.size.y) {
    const float h = r.size.x / spriteRatio;
    r.min.y += (r.size.y - h) * pivot.y;
    r.size.y = h;
  } else {
    const float w = r.size.y * spriteRatio;
    r.min.x += (r.size.x - w) * pivot.x;
    r.size.x = w;
  }
  return r;
}

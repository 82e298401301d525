#include "engine/ui/UIRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"

PEL_REGISTER_COMPONENT(UIRect);

UIRect::ParentFrame UIRect::ResolveParent() const {
  Node* parent = node->GetParent();
  if (!parent) return {};
  if (UIRect* rect = parent->GetComponent<UIRect>()) {
    rect->Resolve();
    return {rect->size, rect->pivot};
  }
  if (Canvas* canvas = parent->GetComponent<Canvas>()) {
    canvas->Refresh();
    return {canvas->Size(), {0.5f, 0.5f}};
  }
  return {};
}

void UIRect::Resolve() {
  // A root canvas drives its own rectangle: the whole screen, centred.
  if (Canvas* canvas = node->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
    canvas->Refresh();
    size = canvas->Size();
    pivot = {0.5f, 0.5f};
    return;
  }
  const ParentFrame parent = ResolveParent();
  size = parent.size * (anchorMax - anchorMin) + sizeDelta;
  const glm::vec2 parentMin = -parent.pivot * parent.size;
  const glm::vec2 reference = parentMin + parent.size * (anchorMin + (anchorMax - anchorMin) * pivot);
  const glm::vec2 local(node->LocalPosition());
  if (placed && local != placedAt) {
    anchoredPosition = local - reference;  // moved by someone else: follow the node
  } else {
    const glm::vec3& at = node->LocalPosition();
    node->SetLocalPosition({reference.x + anchoredPosition.x, reference.y + anchoredPosition.y, at.z});
  }
  placedAt = glm::vec2(node->LocalPosition());
  placed = true;
}

LocalRect UIRect::Rect() {
  Resolve();
  return {-pivot * size, size};
}

glm::vec2 UIRect::Size() {
  Resolve();
  return size;
}

glm::vec2 UIRect::AnchoredPosition() {
  Resolve();
  return anchoredPosition;
}

void UIRect::SetAnchoredPosition(const glm::vec2& value) {
  Resolve();
  anchoredPosition = value;
  Resolve();
}

glm::vec2 UIRect::LocalToScreen(const glm::vec2& local) {
  Resolve();
  return glm::vec2(node->LocalToWorld() * glm::vec4(local, 0.0f, 1.0f));
}

std::array<glm::vec2, 4> UIRect::ScreenCorners() {
  const LocalRect r = Rect();
  const glm::mat4 m = node->LocalToWorld();
  auto at = [&](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0.0f, 1.0f)); };
  const glm::vec2 hi = r.Max();
  return {at(r.min.x, r.min.y), at(r.min.x, hi.y), at(hi.x, hi.y), at(hi.x, r.min.y)};
}

LocalRect UIRect::ScreenBounds() {
  const auto corners = ScreenCorners();
  glm::vec2 lo = corners[0], hi = corners[0];
  for (const glm::vec2& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return {lo, hi - lo};
}

// The screen quad is a parallelogram (any scale and rotation of the node); solve for the
// point's share along its two edges.
bool UIRect::ContainsScreenPoint(const glm::vec2& point) {
  const auto corners = ScreenCorners();
  const glm::vec2 across = corners[3] - corners[0];
  const glm::vec2 up = corners[1] - corners[0];
  const float det = across.x * up.y - across.y * up.x;
  if (!(std::abs(det) > 1e-9f)) return false;
  const glm::vec2 d = point - corners[0];
  const float u = (d.x * up.y - d.y * up.x) / det;
  const float v = (across.x * d.y - across.y * d.x) / det;
  return u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f;
}

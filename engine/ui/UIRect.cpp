/*
 * Works out a rectangle's size and its node's local place from anchors and the parent's frame,
 * then answers size, corner and hit queries from the result. The public queries go through
 * Resolve, which climbs the parent chain first and stops early where the inputs match those in
 * `applied`. ScreenCorners adds a second cache, keyed by the rectangle and the node's world
 * version, and leaves the edges and determinant that CornersContain reads. CornersContain and
 * KeptLayoutHolds resolve nothing, so their answers are only as fresh as the last layout.
 */
#include "engine/ui/UIRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/SameBits.h"
#include "engine/ui/Canvas.h"

PEL_REGISTER_COMPONENT(UIRect);

// A parent's rectangle wins over its canvas. With neither, the frame has zero size, so the size is
// just `sizeDelta` and `anchoredPosition` is the local position itself.
UIRect::ParentFrame UIRect::ResolveParent() {
  Node* parent = node->GetParent();
  if (!parent) return {};
  if (UIRect* rect = parentRect.Find(parent)) {
    rect->Resolve();
    return {rect->size, rect->pivot};
  }
  if (Canvas* canvas = parentCanvas.Find(parent)) {
    canvas->Refresh();
    return {canvas->Size(), {0.5f, 0.5f}};
  }
  return {};
}

void UIRect::Resolve() {
  // A root canvas drives its own rectangle: the whole screen, centred.
  if (Canvas* canvas = ownCanvas.Find(node); canvas && canvas->IsRootCanvas()) {
    canvas->Refresh();
    size = canvas->Size();
    pivot = {0.5f, 0.5f};
    settled = false;  // `size` no longer holds what the anchors gave it
    rootFramed = true;
    return;
  }
  rootFramed = false;
  const ParentFrame parent = ResolveParent();
  if (LayoutHolds(parent)) return;
  ApplyLayout(parent);
  // Stored after ApplyLayout because following a moved node rewrites `anchoredPosition`.
  applied = {anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot, parent};
}

// Also false for a node at a NaN place, which the layout treats as moved.
bool UIRect::LayoutHolds(const ParentFrame& parent) const {
  const glm::vec2 local(node->LocalPosition());
  return settled && FieldsAsApplied() && SameBits(applied.parent, parent) && SameBits(local, placedAt) &&
         local == placedAt;
}

bool UIRect::FieldsAsApplied() const {
  return SameBits(applied.anchoredPosition, anchoredPosition) && SameBits(applied.sizeDelta, sizeDelta) &&
         SameBits(applied.anchorMin, anchorMin) && SameBits(applied.anchorMax, anchorMax) &&
         SameBits(applied.pivot, pivot);
}

void UIRect::ApplyLayout(const ParentFrame& parent) {
  size = parent.size * (anchorMax - anchorMin) + sizeDelta;
  const glm::vec2 parentMin = -parent.pivot * parent.size;
  // With a parent 800 wide and pivot 0.5, parentMin.x is -400; both anchors at 1 put the reference
  // at 400, so an anchored x of -30 places the node at 370.
  const glm::vec2 reference = parentMin + parent.size * (anchorMin + (anchorMax - anchorMin) * pivot);
  const glm::vec2 local(node->LocalPosition());
  // The first layout always writes the node. Later, a place other than `placedAt` means something
  // else moved it; that pass stays unsettled and the next one settles.
  settled = !(placed && local != placedAt);
  if (!settled) {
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
  // Takes in any outside move first; otherwise the second Resolve would see the node away from
  // `placedAt` and overwrite the new value.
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
  // Read after Rect(), since resolving may move the node and change its world version.
  const uint64_t world = node->WorldVersion();
  if (cornersNode == node && world == cornersWorld && SameBits(r, cornersRect)) return corners;
  const glm::mat4 m = node->LocalToWorld();
  auto at = [&](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0.0f, 1.0f)); };
  const glm::vec2 hi = r.Max();
  corners = {at(r.min.x, r.min.y), at(r.min.x, hi.y), at(hi.x, hi.y), at(hi.x, r.min.y)};
  across = corners[3] - corners[0];
  up = corners[1] - corners[0];
  det = across.x * up.y - across.y * up.x;
  cornersRect = r;
  cornersWorld = world;
  cornersNode = node;
  return corners;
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

bool UIRect::ContainsScreenPoint(const glm::vec2& point) {
  ScreenCorners();
  return CornersContain(point);
}

// The screen quad is a parallelogram (any scale and rotation of the node); solve for the
// point's share along its two edges.
bool UIRect::CornersContain(const glm::vec2& point) const {
  // Written as a negated comparison so that a NaN determinant is rejected along with a collapsed
  // quad.
  if (!(std::abs(det) > 1e-9f)) return false;
  const glm::vec2 d = point - corners[0];
  // Cramer's rule: with across (200, 0), up (0, 50) and d (50, 25), det is 10000, u is 0.25 and v
  // is 0.5.
  const float u = (d.x * up.y - d.y * up.x) / det;
  const float v = (across.x * d.y - across.y * d.x) / det;
  return u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f;
}

bool UIRect::CornersContain(const glm::vec2& point, float size) const {
  if (!(std::abs(det) > 1e-9f)) return false;
  const glm::vec2 d = point - corners[0];
  const float u = (d.x * up.y - d.y * up.x) / det;
  const float v = (across.x * d.y - across.y * d.x) / det;
  // An edge 20 pixels long with `size` 44 gives 0.6, so 12 pixels are added at both ends. Longer
  // edges clamp to 0 and stay as drawn.
  const float du = std::max(0.0f, size / glm::length(across) - 1.0f) * 0.5f;
  const float dv = std::max(0.0f, size / glm::length(up) - 1.0f) * 0.5f;
  return u >= -du && u < 1.0f + du && v >= -dv && v < 1.0f + dv;
}

bool UIRect::KeptLayoutHolds() const {
  if (IsDestroyQueued() || ownCanvas.FoundIsQueued() || parentRect.FoundIsQueued() || parentCanvas.FoundIsQueued())
    return false;
  // A root canvas's rectangle ignores its anchors; the pivot is the one field Resolve forces, so
  // only a change to it matters.
  if (rootFramed) return SameBits(pivot, glm::vec2(0.5f));
  return settled && FieldsAsApplied();
}

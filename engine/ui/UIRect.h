#pragma once
#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/LayoutLookup.h"

class Canvas;

// An axis-aligned rectangle in a node's own space, in canvas units.
struct LocalRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 Max() const { return min + size; }
  glm::vec2 Center() const { return min + size * 0.5f; }
};

// The layout of a user-interface element inside its parent's rectangle (a parent UIRect or
// the canvas). Anchors are fractions of the parent rectangle; the element's size is the
// anchors' span plus `sizeDelta`; `anchoredPosition` places the pivot relative to the
// anchors' reference point. The node's transform is the truth for placement: the layout
// writes the node's local x and y, and when something else moves the node (SetPosition, a
// tween) the anchored position follows it. The node's scale and rotation apply as usual,
// so under a screen-space canvas the node's world position is its screen position.
class UIRect : public Component {
  PEL_COMPONENT(UIRect, Component)
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 anchoredPosition{0.0f};  // read it through AnchoredPosition() after moving the node
  glm::vec2 sizeDelta{100.0f};
  glm::vec2 pivot{0.5f};              // 0..1 within the rectangle

  void Awake() override { Resolve(); }

  // The layout is applied lazily by every query below; Resolve applies it now. Each query
  // compares the layout's inputs (the fields, the parent's frame, the node's place and world
  // matrix) with those of the last one and recomputes only what they change.
  void Resolve();
  LocalRect Rect();                        // around the pivot (the node's origin)
  glm::vec2 Size();
  glm::vec2 AnchoredPosition();
  void SetAnchoredPosition(const glm::vec2& value);

  glm::vec2 LocalToScreen(const glm::vec2& local);   // a point of the node's space, in pixels
  std::array<glm::vec2, 4> ScreenCorners();          // bottom-left, top-left, top-right, bottom-right
  LocalRect ScreenBounds();                           // the corners' bounding box, pixels
  bool ContainsScreenPoint(const glm::vec2& point);  // half-open; never for a collapsed rect

  void Reflect(FieldVisitor& v) override {
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("anchoredPosition", anchoredPosition);
    v.Field("sizeDelta", sizeDelta);
    v.Field("pivot", pivot);
  }

 private:
  friend class UIHitTargets;
  // For a keeper of laid-out rects (UIHitTargets), which watches the node poses, the parent's
  // frame and the freeing of layout components itself: whether this rect's own part of its last
  // layout still holds (its fields as laid out, the node where the layout put it, its lookups'
  // finds not queued for destruction), and the point test on the corners as they are.
  bool KeptLayoutHolds() const;
  bool CornersContain(const glm::vec2& point) const;
  // The same on the corners grown about their centre to at least `size` pixels along each edge.
  bool CornersContain(const glm::vec2& point, float size) const;

  struct ParentFrame {
    glm::vec2 size{0.0f};
    glm::vec2 pivot{0.0f};
  };
  // What the layout is computed from: the fields and the parent's frame.
  struct LayoutInputs {
    glm::vec2 anchorMin{0.0f}, anchorMax{0.0f}, anchoredPosition{0.0f}, sizeDelta{0.0f}, pivot{0.0f};
    ParentFrame parent;
  };
  ParentFrame ResolveParent();
  bool LayoutHolds(const ParentFrame& parent) const;
  bool FieldsAsApplied() const;
  void ApplyLayout(const ParentFrame& parent);

  LayoutComponentMark mark;
  LayoutLookup<Canvas> ownCanvas;
  LayoutLookup<UIRect> parentRect;
  LayoutLookup<Canvas> parentCanvas;
  glm::vec2 size{0.0f};       // as of the last Resolve
  glm::vec2 placedAt{0.0f};   // the local x, y the layout last wrote
  bool placed = false;
  // The last Resolve put the node where its inputs say (rather than following a move), so while
  // neither the inputs nor the node's place change, applying the layout again changes nothing.
  bool settled = false;
  bool rootFramed = false;  // the last Resolve gave it its root canvas's frame
  LayoutInputs applied;
  // The screen corners as last computed, with the rectangle and world matrix version they came
  // from, and the quad's edges for the point test.
  std::array<glm::vec2, 4> corners{};
  LocalRect cornersRect;
  uint64_t cornersWorld = 0;
  const Node* cornersNode = nullptr;  // a clone starts without them
  glm::vec2 across{0.0f}, up{0.0f};
  float det = 0.0f;
};

#pragma once
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/ui/LayoutLookup.h"

class CanvasScaler;

// A screen-space overlay: the root of a tree of user-interface elements drawn over the 3D
// view. A root canvas places its node over the screen (centre at the screen's centre, scale
// = scaleFactor), so element positions in world space are screen pixels with the origin at
// the bottom-left corner. A canvas under another canvas only groups elements; it draws and
// is hit-tested with its root canvas.
class Canvas : public Component {
  PEL_COMPONENT(Canvas, Component)
  int sortingOrder = 0;      // higher draws over lower and is hit first
  float scaleFactor = 1.0f;  // screen pixels per canvas unit; a CanvasScaler sets it
  bool hitTest = true;       // its graphics take part in pointer hit tests

  void Awake() override { Refresh(); }
  void OnEnable() override;
  void OnDisable() override;

  bool IsRootCanvas() const;   // no canvas above it
  glm::vec2 Size() const;      // the screen in canvas units
  void Refresh();              // applies the scaler, then places a root canvas over the screen

  void Reflect(FieldVisitor& v) override {
    v.Field("sortingOrder", sortingOrder);
    v.Field("scaleFactor", scaleFactor);
    v.Field("hitTest", hitTest);
  }

 private:
  friend class UIHitTargets;
  // For a keeper of laid-out rects (UIHitTargets), which watches the poses of the node and its
  // ancestors and the freeing of layout components itself: whether a Refresh now would change
  // nothing.
  bool KeptPlacementHolds() const;
  bool OwnPlacementHolds() const;  // the screen, the scale and the node's pose as when placed

  // What the node's placement over the screen was computed from: while they hold, placing it
  // again would change nothing.
  struct Placement {
    uint64_t parentWorld = 0;  // the parent's world matrix version
    glm::quat parentRotation{0.0f, 0.0f, 0.0f, 0.0f};
    int width = 0, height = 0;
    float scaleFactor = 0.0f;
    int32_t unused = 0;  // no hole at the end: compared bit for bit
  };
  bool PlacementHolds() const;
  void PlaceOverScreen();

  LayoutComponentMark mark;
  LayoutLookup<CanvasScaler> scalerLookup;
  Placement placement;
  const Node* placedNode = nullptr;  // the node it was made for (a clone starts unplaced)
  uint64_t placedGeneration = 0;     // the node's pose generation right after it
};

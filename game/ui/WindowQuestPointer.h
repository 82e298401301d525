#pragma once
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Image;
class UIRect;

// An arrow at the screen's edge that points from the player toward a world target while the
// target is off screen, and fades while it lies over other interface elements. It lives on
// a screen-space canvas, where the world positions of interface nodes are pixels.
class WindowQuestPointer : public Component {
  PEL_COMPONENT(WindowQuestPointer, Component)

  Ref<Node> target;                      // none: no pointer
  glm::vec3 targetPosition{0.0f};        // the target's world position, refreshed each frame
  Ref<UIRect> pointerRectTransform;      // the root, turned toward the target; shown while it is off screen
  Ref<UIRect> pointerRectTransformChild; // the arrow inside the root, kept within the margins
  Ref<Image> pointerImage;               // the arrow's image; must not catch raycasts itself
  glm::vec4 onColor{1.0f};
  glm::vec4 invisibleColor{1.0f, 1.0f, 1.0f, 0.0f};

  void SetTartget(Node* _target) { target = _target; }
  // Heading of `dir` in the ground plane, degrees in [0, 360): +x 0, +z 90, -x 180, -z 270.
  static float GetAngleFromVectorFloat(const glm::vec3& dir);
  bool IsOverOtherUIElement();  // a hit test of the whole interface at the arrow

  void Update() override;
  void Reflect(FieldVisitor& v) override;

 private:
  void SetPointerShown(bool shown);
  bool PlacePointer(float margin);  // false when nothing can be measured (no camera or player)
  void TurnRoot(float angle);
  void PlaceArrow(float w, float h, float margin);
  void FadeColor();

  // What the root's turn and the arrow's place were last made from (the nodes, their pose
  // generations right after, what stood above them); a clone starts with neither.
  struct Turned {
    const Node* root = nullptr;
    uint64_t generation = 0;
    float angle = 0.0f;
    glm::quat above{1.0f, 0.0f, 0.0f, 0.0f};
  } turned;
  struct Placed {
    const Node* arrow = nullptr;
    uint64_t generation = 0;
    uint64_t above = 0;  // the world matrix version of the arrow's parent
    glm::vec3 screen{0.0f};  // width, height, margin
  } placed;
};

#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class UIRect;

// Tells a new player how to move: a finger swaying over the words, shown while the tutorial
// runs until the farmer first walks `distance` from where he started. A returning player
// who has finished the tutorial never sees it.
class DragHint : public Component {
  PEL_COMPONENT(DragHint, Component)

  Ref<Node> hint;         // shown while the hint is up
  Ref<UIRect> hand;       // sways about where the scene put it
  glm::vec2 swing{120.0f, 0.0f};  // canvas units either side
  float speed = 3.0f;     // radians per second of the sway
  float distance = 1.5f;  // world units the farmer walks before the hint goes

  void Start() override;
  void Update() override;
  bool IsShown() const { return !gone; }

  void Reflect(FieldVisitor& v) override;

 private:
  void Dismiss();
  glm::vec3 from{0.0f};
  glm::vec2 handAt{0.0f};
  float clock = 0.0f;
  bool gone = false;
};

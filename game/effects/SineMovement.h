#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

// Bobs its node along sine curves of game time: every frame the local position becomes
// startPos + posAxis ⊙ sin(t × posSpeed). With `isABS` each sine is taken as its absolute
// value, so the node bounces on one side of startPos instead of swinging through it.
class SineMovement : public Component {
  PEL_COMPONENT(SineMovement, Component)

  glm::vec3 startPos{0.0f};  // replaces the node's own local position from the first frame
  glm::vec3 posAxis{0.0f};   // amplitudes
  glm::vec3 posSpeed{0.0f};  // radians per second
  bool isABS = false;

  void Update() override;

  void Reflect(FieldVisitor& v) override {
    v.Field("startPos", startPos);
    v.Field("posAxis", posAxis);
    v.Field("posSpeed", posSpeed);
    v.Field("isABS", isABS);
  }
};

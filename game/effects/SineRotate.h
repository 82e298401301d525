#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

// Swings its node's local angles along sine curves of game time: every frame the local
// Euler angles become startRot + rotAxis ⊙ sin(t × rotSpeed), each sine taken as its
// absolute value when `abs` is set.
class SineRotate : public Component {
  PEL_COMPONENT(SineRotate, Component)

  glm::vec3 startRot{0.0f};  // degrees; replaces the node's own angles from the first frame
  glm::vec3 rotAxis{0.0f};   // amplitudes, degrees
  glm::vec3 rotSpeed{0.0f};  // radians per second
  bool abs = false;

  void Update() override;

  void Reflect(FieldVisitor& v) override {
    v.Field("startRot", startRot);
    v.Field("rotAxis", rotAxis);
    v.Field("rotSpeed", rotSpeed);
    v.Field("abs", abs);
  }
};

#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

// A heartbeat pulse: every frame the local scale becomes startScale × (1 + size × sin(t × speed)).
// With the defaults the node pulses between 0.9 and 1.1 of startScale, once every π seconds.
class HeartBit : public Component {
  PEL_COMPONENT(HeartBit, Component)

  glm::vec3 startScale{1.0f};  // replaces the node's own scale from the first frame
  float size = 0.1f;           // share of startScale
  float speed = 2.0f;          // radians per second

  void Update() override;

  void Reflect(FieldVisitor& v) override {
    v.Field("startScale", startScale);
    v.Field("size", size);
    v.Field("speed", speed);
  }
};

#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

// Spins its node steadily about `axis`, taken in the node's own space.
class Rotator : public Component {
  PEL_COMPONENT(Rotator, Component)

  float speed = 0.0f;  // degrees per second of scaled time
  glm::vec3 axis{0.0f};

  void Update() override;

  void Reflect(FieldVisitor& v) override {
    v.Field("speed", speed);
    v.Field("axis", axis);
  }
};

#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

// Breathes its node's scale along sine curves of game time: every frame the local scale
// becomes startSize + size ⊙ sin(t × speed).
class SineScale : public Component {
  PEL_COMPONENT(SineScale, Component)

  glm::vec3 size{0.0f};          // amplitudes
  glm::vec3 speed{0.0f};         // radians per second
  glm::vec3 startSize{1.0f};     // replaces the node's own scale from the first frame

  void Update() override;

  void Reflect(FieldVisitor& v) override {
    v.Field("size", size);
    v.Field("speed", speed);
    v.Field("startSize", startSize);
  }
};

#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Easing.h"

// Pops its node in every time it is activated: the local scale grows from startScale to endScale.
class PopObject : public Component {
  PEL_COMPONENT(PopObject, Component)

  glm::vec3 startScale{0.0f};
  glm::vec3 endScale{0.0f};
  Ease ease = Ease::linear;
  float delay = 0.0f;  // seconds of scaled time before the pop
  float time = 0.0f;   // seconds the pop takes

  void OnEnable() override;

  void Reflect(FieldVisitor& v) override {
    v.Field("startScale", startScale);
    v.Field("endScale", endScale);
    v.Field("ease", ease);
    v.Field("delay", delay);
    v.Field("time", time);
  }
};

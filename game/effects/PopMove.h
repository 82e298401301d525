#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Easing.h"

// Slides its node into place every time it is activated: from startPos to endPos (local).
class PopMove : public Component {
  PEL_COMPONENT(PopMove, Component)

  glm::vec3 startPos{0.0f};
  glm::vec3 endPos{0.0f};
  float delay = 0.0f;  // seconds of scaled time before the slide
  float time = 0.0f;   // seconds the slide takes
  Ease ease = Ease::linear;

  void OnEnable() override;

  void Reflect(FieldVisitor& v) override {
    v.Field("startPos", startPos);
    v.Field("endPos", endPos);
    v.Field("delay", delay);
    v.Field("time", time);
    v.Field("ease", ease);
  }
};

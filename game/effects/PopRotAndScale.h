#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Easing.h"

// Turns and grows its node into place every time it is activated: the local angles run from
// startRot to endRot and the local scale from startScale to endScale, together.
class PopRotAndScale : public Component {
  PEL_COMPONENT(PopRotAndScale, Component)

  glm::vec3 startRot{0.0f};  // degrees
  glm::vec3 endRot{0.0f};    // degrees; reached through the angles as written, not the short way
  glm::vec3 startScale{0.0f};
  glm::vec3 endScale{0.0f};
  float delay = 0.0f;  // seconds of scaled time before the turn
  float time = 0.0f;   // seconds the turn takes
  Ease ease = Ease::linear;

  void OnEnable() override;

  void Reflect(FieldVisitor& v) override {
    v.Field("startRot", startRot);
    v.Field("endRot", endRot);
    v.Field("startScale", startScale);
    v.Field("endScale", endScale);
    v.Field("delay", delay);
    v.Field("time", time);
    v.Field("ease", ease);
  }
};

#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

// Keeps a label turned toward the main camera. The world right direction is the up hint, so a
// label seen from above stays upright along the camera's view instead of spinning about it.
class FaceCamera : public Component {
  PEL_COMPONENT(FaceCamera, Component)

  float viewMargin = 6.0f;  // how far outside the view a label still counts as seen (world units)

  void Update() override;
  void Reflect(FieldVisitor& v) override;

 private:
  glm::vec3 facedFrom{0.0f};  // the camera's offset when the label was last turned
  glm::quat facing{0.0f, 0.0f, 0.0f, 0.0f};  // the world rotation it was given then
};

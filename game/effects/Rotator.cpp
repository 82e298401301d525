#include "game/effects/Rotator.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Node.h"
#include "engine/core/Time.h"

PEL_REGISTER_COMPONENT(Rotator);

void Rotator::Update() {
  // A zero axis has no direction to turn about; normalizing it would fill the rotation with NaN.
  const float length = glm::length(axis);
  if (length < 1e-6f) return;
  const glm::quat step = glm::angleAxis(glm::radians(speed * Time::deltaTime), axis / length);
  node->SetLocalRotation(glm::normalize(node->LocalRotation() * step));
}

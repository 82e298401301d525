/*
 * Computes the position afresh from the clock, in double precision, so no error builds up over
 * frames.
 */
#include "game/effects/SineMovement.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"

PEL_REGISTER_COMPONENT(SineMovement);

void SineMovement::Update() {
  glm::vec3 s = glm::vec3(glm::sin(Time::timeAsDouble * glm::dvec3(posSpeed)));
  if (isABS) s = glm::abs(s);
  node->SetLocalPosition(startPos + posAxis * s);
}

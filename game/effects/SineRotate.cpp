/*
 * Rebuilds all three local angles from the clock each frame, so a turn made elsewhere lasts only
 * until the next update.
 */
#include "game/effects/SineRotate.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

PEL_REGISTER_COMPONENT(SineRotate);

void SineRotate::Update() {
  glm::vec3 s = glm::vec3(glm::sin(Time::timeAsDouble * glm::dvec3(rotSpeed)));
  if (abs) s = glm::abs(s);
  node->SetLocalRotation(Mathf::FromEuler(startRot + rotAxis * s));
}

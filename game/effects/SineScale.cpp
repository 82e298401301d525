/*
 * Recomputes the scale from the clock; an axis with zero speed keeps its startSize.
 */
#include "game/effects/SineScale.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"

PEL_REGISTER_COMPONENT(SineScale);

void SineScale::Update() { node->SetLocalScale(startSize + size * glm::vec3(glm::sin(Time::timeAsDouble * glm::dvec3(speed)))); }

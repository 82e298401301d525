/*
 * Takes the pulse from the shared clock, so nodes with equal speed beat together.
 */
#include "game/effects/HeartBit.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"

PEL_REGISTER_COMPONENT(HeartBit);

void HeartBit::Update() { node->SetLocalScale(startScale * (1.0f + size * static_cast<float>(std::sin(Time::timeAsDouble * speed)))); }

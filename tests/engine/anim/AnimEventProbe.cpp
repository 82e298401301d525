/*
 * Logs the event first, then starts `switchTo` while still handling it.
 */
#include "tests/engine/anim/AnimEventProbe.h"

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"

PEL_REGISTER_COMPONENT(AnimEventProbe);

void AnimEventProbe::Switch() {
  log.push_back("SwitchState");
  node->GetComponent<Animator>()->Play(switchTo, 0);
}

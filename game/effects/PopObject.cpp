/*
 * Restarts the pop on every activation; startScale is set at once, so it also holds during the
 * delay.
 */
#include "game/effects/PopObject.h"

#include "engine/core/Node.h"
#include "engine/tween/Tween.h"

PEL_REGISTER_COMPONENT(PopObject);

void PopObject::OnEnable() {
  Tween::Kill(node);
  node->SetLocalScale(startScale);
  Tween::Scale(node, endScale, time).SetDelay(delay).SetEase(ease);
}

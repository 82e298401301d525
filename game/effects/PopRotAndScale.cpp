#include "game/effects/PopRotAndScale.h"

#include "engine/core/Node.h"
#include "engine/tween/Tween.h"

PEL_REGISTER_COMPONENT(PopRotAndScale);

void PopRotAndScale::OnEnable() {
  Tween::Kill(node);
  node->SetLocalEulerAngles(startRot);
  node->SetLocalScale(startScale);
  // Two tweens with one timing act as one: both start, ease and end on the same frames.
  // From() keeps the turn on the written angles (a full 360 spin stays a spin).
  Tween::RotateLocal(node, endRot, time).From(startRot).SetDelay(delay).SetEase(ease);
  Tween::Scale(node, endScale, time).SetDelay(delay).SetEase(ease);
}

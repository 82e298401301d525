/*
 * Restarts the slide on every activation; killing the old tween first keeps it from pulling the
 * node off startPos.
 */
#include "game/effects/PopMove.h"

#include "engine/core/Node.h"
#include "engine/tween/Tween.h"

PEL_REGISTER_COMPONENT(PopMove);

void PopMove::OnEnable() {
  Tween::Kill(node);
  node->SetLocalPosition(startPos);
  Tween::MoveLocal(node, endPos, time).SetDelay(delay).SetEase(ease);
}

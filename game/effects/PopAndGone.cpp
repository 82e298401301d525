#include "game/effects/PopAndGone.h"

#include "engine/core/Node.h"
#include "engine/routine/Waits.h"
#include "engine/tween/Tween.h"

PEL_REGISTER_COMPONENT(PopAndGone);

namespace {
const glm::vec3 goneScale{0.0f, 0.0f, 1.0f};
}

void PopAndGone::OnEnable() {
  node->SetLocalScale(goneScale);
  StartRoutine(this, "PopRoutine", PopRoutine());
}

Routine PopAndGone::PopRoutine() {
  co_await WaitForSeconds(delayTime);
  const TweenHandle pop = Tween::Scale(node, glm::vec3(1.0f), popTime).SetEase(popEase);
  co_await WaitForSeconds(stayTime);
  // A stay shorter than the pop cuts the pop short; without this both tweens would drive the
  // scale on the same frames.
  pop.Kill();
  Tween::Scale(node, goneScale, goneTime).SetEase(goneEase);
  co_await WaitForSeconds(goneTime);
  node->SetActive(!disableGone);
}

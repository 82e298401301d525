/*
 * Forwards punch animation events to whoever owns the model, trying the worker first and falling
 * back to the main player, and drops them while switched off.
 */
#include "game/buildings/AnimationTrigger.h"

#include "engine/core/Node.h"
#include "game/buildings/InterfaceRef.h"
#include "game/buildings/WorkerPunch.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameController.h"

PEL_REGISTER_COMPONENT(AnimationTrigger);

void AnimationTrigger::Blow(int _count) {
  if (!isWorking) return;
  // An empty handle, or one whose component is no WorkerPunch, gives null here and the blow goes
  // to the player, so a worker's model needs `_AI` set.
  if (WorkerPunch* worker = AsInterface<WorkerPunch>(_AI)) {
    worker->OnHitCorns();  // a worker always hits with its full power
    return;
  }
  GameController* controller = GameController::_instance;
  if (!controller || !controller->mainPlayer) return;
  if (auto* player = controller->mainPlayer->GetComponent<PlayerMovement>()) player->OnHitCorns(_count);
}

void AnimationTrigger::Reflect(FieldVisitor& v) {
  v.Field("isWorking", isWorking);
  ReflectInterfaceRef<WorkerPunch>(v, "_AI", "AIMovement", _AI);
}

void AnimationTrigger::ReflectMethods(MethodVisitor& v) {
  v.Method("Hit", this, &AnimationTrigger::Hit);
  v.Method("Hit2Times", this, &AnimationTrigger::Hit2Times);
  v.Method("Hit3Times", this, &AnimationTrigger::Hit3Times);
  v.Method("Hit4Times", this, &AnimationTrigger::Hit4Times);
}

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Sits on an animated model (the player's or a worker's) beside its animator and turns the
// punch animation's events into blows: a worker's model hands each event to its worker, the
// player's model to the main player with the event's count of blows per swing.
class AnimationTrigger : public Component {
  PEL_COMPONENT(AnimationTrigger, Component)
  bool isWorking = true;  // while false every event is ignored
  Ref<Component> _AI;     // the worker this model belongs to (a WorkerPunch); absent on the player

  void Hit() { Blow(1); }
  void Hit2Times() { Blow(2); }
  void Hit3Times() { Blow(3); }
  void Hit4Times() { Blow(4); }

  void Reflect(FieldVisitor& v) override;
  void ReflectMethods(MethodVisitor& v) override;

 private:
  void Blow(int _count);
};

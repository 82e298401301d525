#pragma once
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

class Object;

// The start-up scene's switch to the game scene: it waits 2 s, so the start-up scene always
// shows at least that long, then loads the game scene (build index 1) in its place.
class Loading : public Component {
  PEL_COMPONENT(Loading, Component)

  void Start() override;
  void LoadTheGame(Object* obj);  // starts LoadingRoutine; `obj` is not used

  void ReflectMethods(MethodVisitor& v) override;

 private:
  Routine LoadingRoutine();
};

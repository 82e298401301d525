#pragma once
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Easing.h"

// Pops its node in and shrinks it away again every time it is activated. The width and height
// grow from 0 to 1 and back; the depth scale stays 1 throughout. The stay is counted from the
// start of the pop, so it includes the pop itself.
class PopAndGone : public Component {
  PEL_COMPONENT(PopAndGone, Component)

  Ease popEase = Ease::linear;
  Ease goneEase = Ease::linear;
  float delayTime = 0.0f;  // seconds of scaled time before the pop
  float popTime = 0.0f;
  float stayTime = 0.0f;
  float goneTime = 0.0f;
  bool disableGone = true;  // switch the node off once gone; otherwise it stays active at zero size

  void OnEnable() override;

  void Reflect(FieldVisitor& v) override {
    v.Field("popEase", popEase);
    v.Field("goneEase", goneEase);
    v.Field("delayTime", delayTime);
    v.Field("popTime", popTime);
    v.Field("stayTime", stayTime);
    v.Field("goneTime", goneTime);
    v.Field("disableGone", disableGone);
  }

 private:
  Routine PopRoutine();
};

#pragma once
#include "engine/core/Component.h"

// Keeps a label turned toward the main camera. The world right direction is the up hint, so a
// label seen from above stays upright along the camera's view instead of spinning about it.
class FaceCamera : public Component {
  PEL_COMPONENT(FaceCamera, Component)

  void Update() override;
};

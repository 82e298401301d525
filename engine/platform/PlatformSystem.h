#pragma once
#include "engine/core/EngineSystem.h"

// Runs the platform services inside the frame. A new engine starts every installed service
// afresh (uninitialised, no listeners, empty records); after Update each frame the
// rewarded-video service moves on by the unscaled frame time and delivers its callbacks.
class PlatformSystem : public EngineSystem {
 public:
  PlatformSystem();
  void AfterUpdate() override;
};

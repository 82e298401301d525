#pragma once
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

class Animator;

// Advances every active, enabled animator once per frame, after Update (and after routines
// and tweens), by the frame's scaled time. Animators add themselves when enabled.
class AnimationSystem : public EngineSystem {
 public:
  static AnimationSystem* Get();  // the current engine's, or null without an engine

  void Add(Animator& animator);
  void Remove(Animator& animator);
  void AfterUpdate() override;
  void OnComponentDestroyed(Component& component) override;

 private:
  std::vector<Ref<Animator>> animators;  // in the order they were enabled; null entries are gaps
  bool hasGaps = false;
};

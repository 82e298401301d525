/*
 * Keeps the list of enabled animators and advances them in list order. Add appends, Remove only
 * empties the slot, and AfterUpdate closes the gaps once its walk is over, so event handlers can
 * change the list during the walk.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

PEL_REGISTER_SYSTEM(AnimationSystem, SystemOrder::animation);

AnimationSystem* AnimationSystem::Get() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetSystem<AnimationSystem>() : nullptr;
}

void AnimationSystem::Add(Animator& animator) {
  // A second entry would advance the animator twice in one frame.
  for (const auto& a : animators)
    if (a == &animator) return;
  animators.emplace_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
  for (auto& a : animators) {
    if (a == &animator) {
      a = nullptr;
      hasGaps = true;
    }
  }
}

void AnimationSystem::OnComponentDestroyed(Component& component) {
  if (auto* animator = ComponentAs<Animator>(&component)) Remove(*animator);
}

void AnimationSystem::AfterUpdate() {
  // Event handlers may enable or disable animators: walk the ones present at the start,
  // leave removals as gaps and close them afterwards.
  const size_t count = animators.size();
  for (size_t i = 0; i < count; ++i) {
    // Indexed afresh on each turn, because an Add from an event handler can reallocate the vector.
    Animator* animator = animators[i].Get();
    if (animator && animator->IsActiveAndEnabled()) animator->Advance(Time::deltaTime);
  }
  if (!hasGaps) return;
  animators.erase(std::remove_if(animators.begin(), animators.end(), [](const Ref<Animator>& a) { return !a; }),
                  animators.end());
  hasGaps = false;
}

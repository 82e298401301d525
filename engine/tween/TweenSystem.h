#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/tween/TweenState.h"

// Runs every tween of the engine once per frame, after Update, on scaled time. Game code
// uses the Tween factories and TweenHandle; this is their back end.
class TweenSystem : public EngineSystem {
 public:
  static TweenSystem* Current();  // the current engine's; null when no engine runs

  uint64_t Add(Object& target, TweenProperty property, const glm::vec4& to, float duration);
  TweenState* Find(uint64_t id);  // null once it has ended
  const TweenState* Find(uint64_t id) const;
  void KillTweensOf(const Object& target);  // costs what the target has, not what runs
  bool HasTweens(const Object& target) const;  // looks at every running tween: for tests and tools
  int ActiveCount() const;

  void AfterUpdate() override;

 private:
  void Advance(TweenState& tween, float seconds);
  bool CountDownDelay(TweenState& tween, float& seconds, Object& target);
  bool MoveToCurrentPlay(TweenState& tween);
  void Apply(TweenState& tween, Object& target, float share);
  void Complete(TweenState& tween, Object& target);
  void Release(uint32_t slot);
  bool IsKilled(const TweenState& tween) const { return killsOf[tween.target.index] != tween.kills; }
  bool IsRunning(const TweenState& tween) const { return !tween.ended && !IsKilled(tween); }

  // Tweens live in slots that keep their place until the tween has ended, so an id (which
  // carries its slot) finds its tween at once. `order` lists the running ones' slots in creation
  // order; tweens made while it is being run wait in `pending` and join it at the next frame.
  std::vector<TweenState> slots;
  std::vector<uint32_t> freeSlots;
  std::vector<uint32_t> order;
  std::vector<uint32_t> pending;
  // Per target, by its object index: how often its tweens were killed. A kill only counts up:
  // the tweens made before it kept the count they were made with and know they are over, so a
  // kill touches one number, and its tweens leave with the frame.
  std::vector<uint32_t> killsOf;
};

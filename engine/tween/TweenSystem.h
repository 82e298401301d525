#pragma once
#include <cstdint>
#include <unordered_map>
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
  void KillTweensOf(const Object& target);
  bool HasTweens(const Object& target) const;
  int ActiveCount() const;

  void AfterUpdate() override;

 private:
  void Advance(TweenState& tween, float seconds);
  bool CountDownDelay(TweenState& tween, float& seconds, Object& target);
  bool MoveToCurrentPlay(TweenState& tween);
  void Apply(TweenState& tween, Object& target, float share);
  void Complete(TweenState& tween, Object& target);
  void Unindex(const TweenState& tween);
  static uint64_t Key(const Handle& h) { return uint64_t{h.generation} << 32 | h.index; }

  // Both lists are in creation order, so ids rise along them. Tweens made while the list is
  // being run wait in `pending`, which keeps `tweens` from moving under a callback.
  std::vector<TweenState> tweens;
  std::vector<TweenState> pending;
  // The ids of each target's tweens, so that killing or asking about one target's tweens
  // costs what it has, not what runs. Killed tweens leave at once, ended ones with the list.
  std::unordered_map<uint64_t, std::vector<uint64_t>> byTarget;
};

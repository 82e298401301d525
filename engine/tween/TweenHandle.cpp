/*
 * Turns chained calls on a tween id into writes on the running tween's state. Each setter looks
 * the id up afresh, so it does nothing when the tween has ended or no engine runs. The tween
 * system reads the changed state when it next advances the tween.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/TweenSystem.h"

namespace {

TweenState* Lookup(uint64_t id) {
  TweenSystem* system = id ? TweenSystem::Current() : nullptr;
  return system ? system->Find(id) : nullptr;
}

}  // namespace

TweenHandle TweenHandle::SetEase(Ease ease) const {
  if (TweenState* t = Lookup(id)) t->ease = ease;
  return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
  // The comparison is false for NaN too, so NaN and negative delays become 0.
  if (TweenState* t = Lookup(id); t && !t->started) t->delay = seconds > 0.0f ? seconds : 0.0f;
  return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
  if (TweenState* t = Lookup(id)) {
    // -5 becomes -1, and 0 still plays once.
    t->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    t->loopType = type;
  }
  return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
  if (TweenState* t = Lookup(id)) t->onComplete = std::move(callback);
  return *this;
}

TweenHandle TweenHandle::From(float value) const { return From(glm::vec4(value, 0.0f, 0.0f, 0.0f)); }

TweenHandle TweenHandle::From(const glm::vec3& value) const { return From(glm::vec4(value, 0.0f)); }

TweenHandle TweenHandle::From(const glm::vec4& value) const {
  if (TweenState* t = Lookup(id); t && !t->started) {
    t->from = value;
    t->hasFrom = true;
  }
  return *this;
}

void TweenHandle::Kill() const {
  // Find skips the tween from now on; AfterUpdate erases it later.
  if (TweenState* t = Lookup(id)) t->ended = true;
}

bool TweenHandle::IsActive() const { return Lookup(id) != nullptr; }

#pragma once
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/tween/Easing.h"

enum class LoopType {
  restart,   // every play runs from the start value to the end value
  pingPong,  // every second play runs back from the end value to the start value
};

// A running tween, as returned by the Tween factories. The setters are meant to be chained
// at once after creation and each returns the same handle:
//   Tween::Scale(node, 1.2f, 1.0f).SetEase(Ease::punch).OnComplete([] { ... });
// A handle is a plain id: copy it freely. Once the tween has ended every call is a no-op.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(uint64_t tweenId) : id(tweenId) {}

  TweenHandle SetEase(Ease ease) const;
  TweenHandle SetDelay(float seconds) const;  // scaled seconds before the tween starts; ignored once started
  TweenHandle SetLoops(int count, LoopType type = LoopType::restart) const;  // plays in all; -1 forever
  TweenHandle OnComplete(std::function<void()> callback) const;  // after the last play; not on Kill
  // An explicit start value instead of the target's value; applied when the tween starts,
  // after its delay, like a start read from the target would be.
  TweenHandle From(float value) const;
  TweenHandle From(const glm::vec3& value) const;
  TweenHandle From(const glm::vec4& value) const;

  void Kill() const;      // stops it where it is, without the completion callback
  bool IsActive() const;  // false once it has completed, been killed or lost its target
  uint64_t Id() const { return id; }

 private:
  uint64_t id = 0;
};

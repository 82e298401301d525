#pragma once
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenProperty.h"

// One tween as the tween system keeps it. Game code sees only its TweenHandle.
struct TweenState {
  uint64_t id = 0;
  Handle target;  // the object it animates; the tween ends when that object is gone
  TweenProperty property;
  glm::vec4 from{0.0f};
  glm::vec4 to{0.0f};
  bool hasFrom = false;  // an explicit start value was given
  float duration = 0.0f;
  float delay = 0.0f;    // scaled seconds still to wait before it starts
  float elapsed = 0.0f;  // scaled seconds into the current play
  int loops = 1;         // plays in all, -1 forever
  int play = 0;          // the current play, from 0
  LoopType loopType = LoopType::restart;
  Ease ease = Ease::linear;
  int createdFrame = 0;
  bool started = false;  // the start value has been read
  bool ended = false;
  uint32_t kills = 0;    // its target's count of kills when it was made; a later kill ends it
  std::function<void()> onComplete;
};

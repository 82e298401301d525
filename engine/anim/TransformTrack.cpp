#include "engine/anim/TransformTrack.h"

#include <algorithm>

glm::vec3 TransformTrack::Sample(float seconds) const {
  if (keys.empty()) return glm::vec3(0.0f);
  if (seconds <= keys.front().time) return keys.front().value;
  if (seconds >= keys.back().time) return keys.back().value;
  // The first key after `seconds`; the one before it exists because of the checks above.
  auto next = std::upper_bound(keys.begin(), keys.end(), seconds,
                               [](float t, const Key& k) { return t < k.time; });
  auto prev = next - 1;
  const float span = next->time - prev->time;
  const float u = span > 0.0f ? (seconds - prev->time) / span : 1.0f;
  return prev->value + (next->value - prev->value) * u;
}

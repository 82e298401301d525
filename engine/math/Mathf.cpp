/*
 * Converts between Euler angles and quaternions, builds look rotations, and clamps, blends and
 * steps scalars and vectors. FromEuler and ToEuler share one rotation order, so a change to one
 * needs the same change in the other. The functions keep no state.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace Mathf {

glm::quat FromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

// fmod keeps the sign of its input, so -90 needs the added turn to become 270. Values within
// 0.0005 of a full turn become 0, so a rounding error such as -0.0001 does not read as 359.9999.
static float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 359.9995f) d = 0.0f;
  return d;
}

// R = Ry * Rx * Rz; m[column][row].
glm::vec3 ToEuler(const glm::quat& rotation) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  // Rounding can push the sine just past 1, where asin would give NaN.
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: fold the roll into the yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const float len = glm::length(forward);
  // A direction of almost no length gives the identity (w comes first) instead of a division by
  // zero.
  if (len < 1e-7f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 z = forward / len;
  glm::vec3 x = glm::cross(up, z);
  if (glm::length(x) < 1e-6f) {
    // Up along the view: any side axis will do, as long as it is not along the view too.
    const bool alongX = std::abs(z.x) > 0.9f;
    x = glm::cross(glm::vec3(0, 0, 1) == z || alongX ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), z);
  }
  x = glm::normalize(x);
  // z cross x, in that order, keeps the three axes a pure rotation, which quat_cast needs.
  const glm::vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Clamp01(t); }
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float MoveTowards(float current, float target, float maxDelta) {
  // Landing on the target prevents overshoot: from 9 towards 10 with a step of 3 gives 10, not 12.
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
  const glm::vec3 d = target - current;
  const float dist = glm::length(d);
  if (dist <= maxDistance || dist < 1e-9f) return target;
  return current + d / dist * maxDistance;
}

glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength) {
  const float len = glm::length(v);
  return len > maxLength && len > 0 ? v / len * maxLength : v;
}

glm::vec2 ClampMagnitude(const glm::vec2& v, float maxLength) {
  const float len = glm::length(v);
  return len > maxLength && len > 0 ? v / len * maxLength : v;
}

float Angle(const glm::quat& a, const glm::quat& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

// floor also brings negative input into range: Repeat(-1, 3) is -1 + 3 = 2.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float PingPong(float t, float length) {
  // For t = 5 and length 3, Repeat gives 5 and the result is 3 - |5 - 3| = 1.
  t = Repeat(t, length * 2.0f);
  return length - std::abs(t - length);
}

float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace Mathf

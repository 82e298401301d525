#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Math helpers on glm in the engine's conventions: x right, y up, z forward; Euler angles in
// degrees, applied z first, then x, then y.
namespace Mathf {

constexpr float pi = 3.14159265358979f;

glm::quat FromEuler(const glm::vec3& degrees);
glm::vec3 ToEuler(const glm::quat& rotation);  // each angle in [0, 360)
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});  // +z onto forward

float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float MoveTowards(float current, float target, float maxDelta);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength);
glm::vec2 ClampMagnitude(const glm::vec2& v, float maxLength);
float Angle(const glm::quat& a, const glm::quat& b);  // degrees between two rotations
float Repeat(float t, float length);
float PingPong(float t, float length);
float InverseLerp(float a, float b, float v);
int RoundToInt(float v);  // halves go to the even neighbour, like the usual game engines

}  // namespace Mathf

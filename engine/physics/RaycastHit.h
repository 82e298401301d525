#pragma once
#include <glm/glm.hpp>

class Collider;

// The nearest collider a ray met.
struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};   // world
  glm::vec3 normal{0.0f};  // of the surface hit; facing back along the ray when it started inside
  float distance = 0.0f;   // from the origin
};

#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/physics/Aabb.h"

// A collider's volume placed in the world: an oriented box or a sphere.
struct WorldShape {
  enum class Kind : uint8_t { box, sphere };
  Kind kind = Kind::box;
  glm::vec3 center{0.0f};
  glm::mat3 axes{1.0f};             // box: columns are its local x, y, z in world space, unit length
  glm::vec3 halfExtents{0.5f};      // box
  float radius = 0.5f;              // sphere

  Aabb Bounds() const;
  float SmallestHalfExtent() const;  // half the thinnest width, for limiting how far one move goes
};

/*
 * Measures a placed box or sphere along the world axes and across its thinnest side.
 */
#include "engine/physics/WorldShape.h"

#include <algorithm>

Aabb WorldShape::Bounds() const {
  if (kind == Kind::sphere) return {center - glm::vec3(radius), center + glm::vec3(radius)};
  glm::vec3 reach{0.0f};
  // A box with half extents of 1, turned 45 degrees about z, reaches 0.707 + 0.707 = 1.414 along
  // x.
  for (int axis = 0; axis < 3; ++axis) reach += glm::abs(axes[axis]) * halfExtents[axis];
  return {center - reach, center + reach};
}

float WorldShape::SmallestHalfExtent() const {
  if (kind == Kind::sphere) return radius;
  return std::min({halfExtents.x, halfExtents.y, halfExtents.z});
}

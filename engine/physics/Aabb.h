/*
 * Box arithmetic on two corners, with min expected not to exceed max on each axis.
 */
#pragma once
#include <glm/glm.hpp>

// An axis-aligned box in world space: the broadphase's unit of overlap.
struct Aabb {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  bool Overlaps(const Aabb& other) const {
    // Boxes that merely touch count as overlapping, and a gap on one axis is enough for a no.
    return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
           min.z <= other.max.z && other.min.z <= max.z;
  }
  Aabb Expanded(float amount) const { return {min - glm::vec3(amount), max + glm::vec3(amount)}; }
  Aabb Union(const Aabb& other) const { return {glm::min(min, other.min), glm::max(max, other.max)}; }
  glm::vec3 Center() const { return (min + max) * 0.5f; }
  glm::vec3 Size() const { return max - min; }
};

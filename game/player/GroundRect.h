#pragma once
#include <glm/glm.hpp>

// An upright rectangle of the ground plane, in world x and z: a walk area's footprint, and
// what the walker's route is planned over.
struct GroundRect {
  glm::vec2 min{0.0f}, max{0.0f};
  bool Contains(const glm::vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool operator==(const GroundRect&) const = default;
};

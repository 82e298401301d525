#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "engine/physics/WorldShape.h"

// Where two volumes touch, seen from the first one.
struct ShapeContact {
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit, from the second volume toward the first
  float depth = 0.0f;                  // overlap along the normal; negative: a gap within the margin
  glm::vec3 point{0.0f};               // world, between the two surfaces
};

// Where a ray enters a volume.
struct ShapeRayHit {
  float distance = 0.0f;  // along the unit direction; 0 when the ray starts inside
  glm::vec3 normal{0.0f};
};

// Exact tests between pairs of volumes: the broadphase has already said they may meet.
namespace Narrowphase {

// The contact of `a` with `b` when they overlap or lie less than `margin` apart.
std::optional<ShapeContact> Contact(const WorldShape& a, const WorldShape& b, float margin = 0.0f);

// What a test of two boxes works out from their turns and sizes alone, kept for a pair that is
// tested again and again while only their centres move (a body's substeps and passes).
struct BoxPairAxes {
  BoxPairAxes(const WorldShape& a, const WorldShape& b);
  float faceX[8] = {}, faceY[8] = {}, faceZ[8] = {}, faceReach[8] = {};      // the six face axes, lanes spare
  float edgeX[12] = {}, edgeY[12] = {}, edgeZ[12] = {}, edgeReach[12] = {};  // the nine edge axes, once needed
  bool parallel[12] = {};
  bool edgesReady = false;
};
// The same as Contact, to the bit, with `axes` made from the same two shapes (centres aside);
// without them, or for a sphere, the plain test.
std::optional<ShapeContact> Contact(const WorldShape& a, const WorldShape& b, BoxPairAxes* axes, float margin);
bool Overlap(const WorldShape& a, const WorldShape& b);  // the volumes share some inside
// The first point along the ray within `maxDistance`; `direction` is unit length.
std::optional<ShapeRayHit> Ray(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction,
                               float maxDistance);

}  // namespace Narrowphase

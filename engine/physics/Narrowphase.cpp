#include "engine/physics/Narrowphase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr glm::vec3 up{0.0f, 1.0f, 0.0f};
constexpr float infinity = std::numeric_limits<float>::infinity();

std::optional<ShapeContact> SphereSphere(const WorldShape& a, const WorldShape& b, float margin) {
  const glm::vec3 offset = a.center - b.center;
  const float reach = a.radius + b.radius;
  const float distance2 = glm::dot(offset, offset);
  if (distance2 >= (reach + margin) * (reach + margin)) return std::nullopt;
  const float distance = std::sqrt(distance2);
  ShapeContact contact;
  contact.normal = distance > 1e-6f ? offset / distance : up;
  contact.depth = reach - distance;
  contact.point = (a.center - contact.normal * a.radius + b.center + contact.normal * b.radius) * 0.5f;
  return contact;
}

// A sphere centre inside the box leaves through the nearest face.
ShapeContact SphereInsideBox(const WorldShape& sphere, const WorldShape& box, const glm::vec3& local) {
  int axis = 0;
  float nearest = infinity;
  for (int i = 0; i < 3; ++i) {
    const float gap = box.halfExtents[i] - std::abs(local[i]);
    if (gap < nearest) {
      nearest = gap;
      axis = i;
    }
  }
  const float side = local[axis] < 0.0f ? -1.0f : 1.0f;
  glm::vec3 onFace = local;
  onFace[axis] = side * box.halfExtents[axis];
  ShapeContact contact;
  contact.normal = box.axes[axis] * side;
  contact.depth = sphere.radius + nearest;
  contact.point = box.center + box.axes * onFace;
  return contact;
}

std::optional<ShapeContact> SphereBox(const WorldShape& sphere, const WorldShape& box, float margin) {
  const glm::vec3 local = glm::transpose(box.axes) * (sphere.center - box.center);
  const glm::vec3 clamped = glm::clamp(local, -box.halfExtents, box.halfExtents);
  const glm::vec3 outside = local - clamped;
  const float distance2 = glm::dot(outside, outside);
  if (distance2 <= 1e-12f) return SphereInsideBox(sphere, box, local);
  const float reach = sphere.radius + margin;
  if (distance2 >= reach * reach) return std::nullopt;
  const float distance = std::sqrt(distance2);
  ShapeContact contact;
  contact.normal = box.axes * (outside / distance);
  contact.depth = sphere.radius - distance;
  contact.point = box.center + box.axes * clamped;
  return contact;
}

std::optional<ShapeContact> BoxSphere(const WorldShape& box, const WorldShape& sphere, float margin) {
  auto contact = SphereBox(sphere, box, margin);
  if (contact) contact->normal = -contact->normal;
  return contact;
}

float Reach(const WorldShape& box, const glm::vec3& axis) {
  return box.halfExtents.x * std::abs(glm::dot(box.axes[0], axis)) +
         box.halfExtents.y * std::abs(glm::dot(box.axes[1], axis)) +
         box.halfExtents.z * std::abs(glm::dot(box.axes[2], axis));
}

// The box's point furthest along `direction`: a face or edge middle where corners tie.
glm::vec3 FurthestPoint(const WorldShape& box, const glm::vec3& direction) {
  glm::vec3 point = box.center;
  for (int i = 0; i < 3; ++i) {
    const float along = glm::dot(box.axes[i], direction);
    if (std::abs(along) > 1e-3f) point += box.axes[i] * (along > 0.0f ? box.halfExtents[i] : -box.halfExtents[i]);
  }
  return point;
}

float Volume(const WorldShape& box) { return box.halfExtents.x * box.halfExtents.y * box.halfExtents.z; }

struct AxisOverlap {
  glm::vec3 axis{up};
  float overlap = infinity;
};

// Separating-axis test: false as soon as an axis shows a gap wider than the margin.
bool TestAxis(const WorldShape& a, const WorldShape& b, const glm::vec3& axis, float margin, AxisOverlap& best) {
  const float along = glm::dot(a.center - b.center, axis);
  const float overlap = Reach(a, axis) + Reach(b, axis) - std::abs(along);
  if (overlap < -margin) return false;
  if (overlap < best.overlap) best = {along < 0.0f ? -axis : axis, overlap};
  return true;
}

std::optional<ShapeContact> BoxBox(const WorldShape& a, const WorldShape& b, float margin) {
  AxisOverlap face, edge;
  for (int i = 0; i < 3; ++i)
    if (!TestAxis(a, b, a.axes[i], margin, face) || !TestAxis(a, b, b.axes[i], margin, face)) return std::nullopt;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const glm::vec3 axis = glm::cross(a.axes[i], b.axes[j]);
      const float length = glm::length(axis);
      if (length < 1e-4f) continue;  // parallel edges: the face axes already cover them
      if (!TestAxis(a, b, axis / length, margin, edge)) return std::nullopt;
    }
  // Face normals win unless an edge pair is clearly shallower, so resting faces never flicker.
  const AxisOverlap& best = edge.overlap < face.overlap * 0.95f - 0.01f ? edge : face;
  ShapeContact contact;
  contact.normal = best.axis;
  contact.depth = best.overlap;
  contact.point = Volume(a) <= Volume(b) ? FurthestPoint(a, -best.axis) + best.axis * (best.overlap * 0.5f)
                                         : FurthestPoint(b, best.axis) - best.axis * (best.overlap * 0.5f);
  return contact;
}

std::optional<ShapeRayHit> RaySphere(const WorldShape& sphere, const glm::vec3& origin, const glm::vec3& direction,
                                     float maxDistance) {
  const glm::vec3 offset = origin - sphere.center;
  const float along = glm::dot(offset, direction);
  const float outside = glm::dot(offset, offset) - sphere.radius * sphere.radius;
  if (outside <= 0.0f) return ShapeRayHit{0.0f, -direction};
  const float discriminant = along * along - outside;
  if (along > 0.0f || discriminant < 0.0f) return std::nullopt;
  const float distance = -along - std::sqrt(discriminant);
  if (distance > maxDistance) return std::nullopt;
  return ShapeRayHit{distance, glm::normalize(origin + direction * distance - sphere.center)};
}

std::optional<ShapeRayHit> RayBox(const WorldShape& box, const glm::vec3& origin, const glm::vec3& direction,
                                  float maxDistance) {
  const glm::mat3 toLocal = glm::transpose(box.axes);
  const glm::vec3 start = toLocal * (origin - box.center);
  const glm::vec3 heading = toLocal * direction;
  float enter = 0.0f, leave = maxDistance;
  glm::vec3 normal = -direction;  // starting inside
  for (int i = 0; i < 3; ++i) {
    if (std::abs(heading[i]) < 1e-8f) {
      if (std::abs(start[i]) > box.halfExtents[i]) return std::nullopt;
      continue;
    }
    const float side = heading[i] > 0.0f ? -1.0f : 1.0f;  // the face the ray comes in through
    const float near = (side * box.halfExtents[i] - start[i]) / heading[i];
    const float far = (-side * box.halfExtents[i] - start[i]) / heading[i];
    if (near > enter) {
      enter = near;
      normal = box.axes[i] * side;
    }
    leave = std::min(leave, far);
    if (enter > leave) return std::nullopt;
  }
  return ShapeRayHit{enter, normal};
}

}  // namespace

namespace Narrowphase {

std::optional<ShapeContact> Contact(const WorldShape& a, const WorldShape& b, float margin) {
  using Kind = WorldShape::Kind;
  if (a.kind == Kind::sphere) return b.kind == Kind::sphere ? SphereSphere(a, b, margin) : SphereBox(a, b, margin);
  return b.kind == Kind::sphere ? BoxSphere(a, b, margin) : BoxBox(a, b, margin);
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
  const auto contact = Contact(a, b, 0.0f);
  return contact && contact->depth > 0.0f;
}

std::optional<ShapeRayHit> Ray(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction,
                               float maxDistance) {
  return shape.kind == WorldShape::Kind::sphere ? RaySphere(shape, origin, direction, maxDistance)
                                                : RayBox(shape, origin, direction, maxDistance);
}

}  // namespace Narrowphase

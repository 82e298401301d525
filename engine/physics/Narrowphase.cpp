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

// How far a box reaches along an axis, from the |dot| of each of its axes with it.
float Reach(const glm::vec3& half, float d0, float d1, float d2) {
  return half.x * std::abs(d0) + half.y * std::abs(d1) + half.z * std::abs(d2);
}

// One step of the separating-axis test: false when the axis shows a gap wider than the margin.
bool Separates(float reachA, float reachB, float along, float margin, const glm::vec3& axis, AxisOverlap& best) {
  const float overlap = reachA + reachB - std::abs(along);
  if (overlap < -margin) return true;
  if (overlap < best.overlap) best = {along < 0.0f ? -axis : axis, overlap};
  return false;
}

// The six face axes. Every dot product between the two boxes' axes is taken once: a dot
// product gives the same bits either way round, so this is the plain test, only cheaper.
bool FaceAxesSeparate(const WorldShape& a, const WorldShape& b, const glm::vec3& offset, float margin,
                      AxisOverlap& face) {
  float aa[3][3], bb[3][3], ab[3][3];  // ab[i][j]: a's axis i with b's axis j
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      aa[i][j] = glm::dot(a.axes[i], a.axes[j]);
      bb[i][j] = glm::dot(b.axes[i], b.axes[j]);
      ab[i][j] = glm::dot(a.axes[i], b.axes[j]);
    }
  const glm::vec3 &ha = a.halfExtents, &hb = b.halfExtents;
  for (int i = 0; i < 3; ++i) {
    const float alongA = glm::dot(offset, a.axes[i]);
    if (Separates(Reach(ha, aa[0][i], aa[1][i], aa[2][i]), Reach(hb, ab[i][0], ab[i][1], ab[i][2]), alongA, margin,
                  a.axes[i], face))
      return true;
    const float alongB = glm::dot(offset, b.axes[i]);
    if (Separates(Reach(ha, ab[0][i], ab[1][i], ab[2][i]), Reach(hb, bb[0][i], bb[1][i], bb[2][i]), alongB, margin,
                  b.axes[i], face))
      return true;
  }
  return false;
}

// The nine axes across one edge of each box, worked out side by side (the loops vectorise)
// and then judged in order, as one test after another would judge them.
bool EdgeAxesSeparate(const WorldShape& a, const WorldShape& b, const glm::vec3& offset, float margin,
                      AxisOverlap& edge) {
  constexpr int n = 12;  // nine axes and three empty lanes, so every loop runs in whole vectors
  float x[n] = {}, y[n] = {}, z[n] = {}, length[n];
  for (int k = 0; k < 9; ++k) {
    const glm::vec3 axis = glm::cross(a.axes[k / 3], b.axes[k % 3]);
    x[k] = axis.x, y[k] = axis.y, z[k] = axis.z;
  }
  for (int k = 0; k < n; ++k) length[k] = std::sqrt(x[k] * x[k] + y[k] * y[k] + z[k] * z[k]);
  float reachA[n], reachB[n], along[n];
  for (int k = 0; k < n; ++k) {
    const float divisor = length[k] < 1e-4f ? 1.0f : length[k];  // skipped below; no division by zero
    x[k] /= divisor, y[k] /= divisor, z[k] /= divisor;
    const auto dot = [&](const glm::vec3& v) { return v.x * x[k] + v.y * y[k] + v.z * z[k]; };
    reachA[k] = Reach(a.halfExtents, dot(a.axes[0]), dot(a.axes[1]), dot(a.axes[2]));
    reachB[k] = Reach(b.halfExtents, dot(b.axes[0]), dot(b.axes[1]), dot(b.axes[2]));
    along[k] = dot(offset);
  }
  for (int k = 0; k < 9; ++k) {
    if (length[k] < 1e-4f) continue;  // parallel edges: the face axes already cover them
    if (Separates(reachA[k], reachB[k], along[k], margin, {x[k], y[k], z[k]}, edge)) return true;
  }
  return false;
}

std::optional<ShapeContact> BoxBox(const WorldShape& a, const WorldShape& b, float margin) {
  const glm::vec3 offset = a.center - b.center;
  AxisOverlap face, edge;
  if (FaceAxesSeparate(a, b, offset, margin, face) || EdgeAxesSeparate(a, b, offset, margin, edge)) return std::nullopt;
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

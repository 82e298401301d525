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

// How far two boxes reach along each of `n` axes, together: what a test of the pair along them
// needs besides the offset of the centres, which alone changes while neither box turns.
template <int n>
void Reach(const WorldShape& a, const WorldShape& b, const float* x, const float* y, const float* z, float* reach) {
  for (int k = 0; k < n; ++k) {
    const auto dot = [&](const glm::vec3& v) { return v.x * x[k] + v.y * y[k] + v.z * z[k]; };
    const auto of = [&](const WorldShape& box) {
      return box.halfExtents.x * std::abs(dot(box.axes[0])) + box.halfExtents.y * std::abs(dot(box.axes[1])) +
             box.halfExtents.z * std::abs(dot(box.axes[2]));
    };
    const float ra = of(a), rb = of(b);
    reach[k] = ra + rb;
  }
}

// Candidate separating axes side by side, one lane each, so the arithmetic runs in whole
// vectors. Every lane does the same operations in the same order as one axis tested on its
// own would, so the results are the same to the bit.
template <int n>
struct AxisLanes {
  const float *x, *y, *z, *reach;
  float overlap[n], along[n];

  // How far the boxes overlap along each lane's axis, and the centres' offset along it.
  void Project(const glm::vec3& offset) {
    for (int k = 0; k < n; ++k) {
      along[k] = offset.x * x[k] + offset.y * y[k] + offset.z * z[k];
      overlap[k] = reach[k] - std::abs(along[k]);
    }
  }
  // The lanes judged in order, as one test after another would judge them: true if any
  // shows a gap wider than the margin, else the first shallowest one becomes `best`. Written
  // without branches, since which way each comparison goes is anyone's guess.
  bool Separate(int count, const bool* skip, float margin, AxisOverlap& best) const {
    bool separated = false;
    int pick = -1;
    float lowest = best.overlap;
    for (int k = 0; k < count; ++k) {
      const bool used = !(skip && skip[k]);
      separated |= used & (overlap[k] < -margin);
      const bool lower = used & (overlap[k] < lowest);
      lowest = lower ? overlap[k] : lowest;
      pick = lower ? k : pick;
    }
    if (separated) return true;
    if (pick < 0) return false;
    const glm::vec3 axis(x[pick], y[pick], z[pick]);
    best = {along[pick] < 0.0f ? -axis : axis, overlap[pick]};
    return false;
  }
};

// The six face axes, a's and b's in turn (two lanes spare).
void PrepareFaces(const WorldShape& a, const WorldShape& b, Narrowphase::BoxPairAxes& p) {
  for (int i = 0; i < 3; ++i) {
    p.faceX[2 * i] = a.axes[i].x, p.faceY[2 * i] = a.axes[i].y, p.faceZ[2 * i] = a.axes[i].z;
    p.faceX[2 * i + 1] = b.axes[i].x, p.faceY[2 * i + 1] = b.axes[i].y, p.faceZ[2 * i + 1] = b.axes[i].z;
  }
  Reach<8>(a, b, p.faceX, p.faceY, p.faceZ, p.faceReach);
}

// The nine axes across one edge of each box (three lanes spare). Nearly parallel edges give no
// axis: the face axes already cover them.
void PrepareEdges(const WorldShape& a, const WorldShape& b, Narrowphase::BoxPairAxes& p) {
  for (int k = 0; k < 9; ++k) {
    const glm::vec3 axis = glm::cross(a.axes[k / 3], b.axes[k % 3]);
    p.edgeX[k] = axis.x, p.edgeY[k] = axis.y, p.edgeZ[k] = axis.z;
  }
  for (int k = 0; k < 12; ++k) {
    const float length = std::sqrt(p.edgeX[k] * p.edgeX[k] + p.edgeY[k] * p.edgeY[k] + p.edgeZ[k] * p.edgeZ[k]);
    p.parallel[k] = length < 1e-4f;
    const float divisor = p.parallel[k] ? 1.0f : length;  // no division by zero in a skipped lane
    p.edgeX[k] /= divisor, p.edgeY[k] /= divisor, p.edgeZ[k] /= divisor;
  }
  Reach<12>(a, b, p.edgeX, p.edgeY, p.edgeZ, p.edgeReach);
  p.edgesReady = true;
}

bool FaceAxesSeparate(const Narrowphase::BoxPairAxes& p, const glm::vec3& offset, float margin, AxisOverlap& face) {
  AxisLanes<8> lanes{p.faceX, p.faceY, p.faceZ, p.faceReach, {}, {}};
  lanes.Project(offset);
  return lanes.Separate(6, nullptr, margin, face);
}

bool EdgeAxesSeparate(const Narrowphase::BoxPairAxes& p, const glm::vec3& offset, float margin, AxisOverlap& edge) {
  AxisLanes<12> lanes{p.edgeX, p.edgeY, p.edgeZ, p.edgeReach, {}, {}};
  lanes.Project(offset);
  return lanes.Separate(9, p.parallel, margin, edge);
}

// The edge axes are worked out only for a pair that no face axis separates.
std::optional<ShapeContact> BoxBox(const WorldShape& a, const WorldShape& b, Narrowphase::BoxPairAxes& p, float margin) {
  const glm::vec3 offset = a.center - b.center;
  AxisOverlap face, edge;
  if (FaceAxesSeparate(p, offset, margin, face)) return std::nullopt;
  if (!p.edgesReady) PrepareEdges(a, b, p);
  if (EdgeAxesSeparate(p, offset, margin, edge)) return std::nullopt;
  // Face normals win unless an edge pair is clearly shallower, so resting faces never flicker.
  const AxisOverlap& best = edge.overlap < face.overlap * 0.95f - 0.01f ? edge : face;
  ShapeContact contact;
  contact.normal = best.axis;
  contact.depth = best.overlap;
  contact.point = Volume(a) <= Volume(b) ? FurthestPoint(a, -best.axis) + best.axis * (best.overlap * 0.5f)
                                         : FurthestPoint(b, best.axis) - best.axis * (best.overlap * 0.5f);
  return contact;
}

std::optional<ShapeContact> BoxBox(const WorldShape& a, const WorldShape& b, float margin) {
  Narrowphase::BoxPairAxes axes(a, b);
  return BoxBox(a, b, axes, margin);
}

// True when the point of `other` nearest to the centre of `box` lies inside `box` with room to
// spare on every side, and `other` is no thinner than that room. Then along every axis the two
// overlap by at least the room (the point's projection lies that far inside the box's, and
// `other` reaches at least that far from it one way), far beyond what rounding can take away,
// so the full test would find them overlapping too.
bool ReachesDeepInside(const WorldShape& box, const WorldShape& other) {
  const glm::vec3 toBox = box.center - other.center;
  const glm::vec3 scale = glm::abs(toBox) + box.halfExtents + other.halfExtents;
  const float room = 1e-3f + 1e-5f * (scale.x + scale.y + scale.z);
  const glm::vec3& half = other.halfExtents;
  if (!(std::min({half.x, half.y, half.z}) >= room)) return false;
  const glm::vec3 local = glm::clamp(glm::transpose(other.axes) * toBox, -half, half);
  const glm::vec3 offset = other.center + other.axes * local - box.center;
  for (int i = 0; i < 3; ++i)
    if (!(std::abs(glm::dot(offset, box.axes[i])) < box.halfExtents[i] - room)) return false;
  return true;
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

BoxPairAxes::BoxPairAxes(const WorldShape& a, const WorldShape& b) { PrepareFaces(a, b, *this); }

std::optional<ShapeContact> Contact(const WorldShape& a, const WorldShape& b, BoxPairAxes* axes, float margin) {
  if (!axes || a.kind != WorldShape::Kind::box || b.kind != WorldShape::Kind::box) return Contact(a, b, margin);
  return BoxBox(a, b, *axes, margin);
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
  if (a.kind == WorldShape::Kind::box && b.kind == WorldShape::Kind::box &&
      (ReachesDeepInside(a, b) || ReachesDeepInside(b, a)))
    return true;
  const auto contact = Contact(a, b, 0.0f);
  return contact && contact->depth > 0.0f;
}

std::optional<ShapeRayHit> Ray(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction,
                               float maxDistance) {
  return shape.kind == WorldShape::Kind::sphere ? RaySphere(shape, origin, direction, maxDistance)
                                                : RayBox(shape, origin, direction, maxDistance);
}

}  // namespace Narrowphase

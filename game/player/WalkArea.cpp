/*
 * Decides where a walker may stand from a shared list of enabled areas. Enabling and disabling
 * keep that list; Limit asks Walkable about the wanted point, then about one-axis steps, and
 * Walkable tests areas by their cached rectangles, grown for holes. Height plays no part: only x
 * and z are compared.
 */
#include "game/player/WalkArea.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

PEL_REGISTER_COMPONENT(WalkArea);

void WalkArea::OnEnable() { active.push_back(this); }

// The list holds bare pointers, so a component left in it past its end would dangle.
void WalkArea::OnDisable() { active.erase(std::remove(active.begin(), active.end(), this), active.end()); }

WalkArea::Footprint WalkArea::Bounds() const {
  Footprint f = Rectangle();
  // Added outside the cache, so a changed margin needs no new measurement.
  if (hole) f = {f.min - glm::vec2(margin), f.max + glm::vec2(margin)};
  return f;
}

WalkArea::Footprint WalkArea::Rectangle() const {
  const uint64_t world = node->WorldVersion();
  if (world != measuredWorld || size != measuredSize || scaled != measuredScaled) {
    measured = MeasureRectangle();
    measuredWorld = world;
    measuredSize = size;
    measuredScaled = scaled;
  }
  return measured;
}

WalkArea::Footprint WalkArea::MeasureRectangle() const {
  const glm::vec2 half = 0.5f * size;
  if (!scaled) {
    const glm::vec3 centre = node->Position();
    return {glm::vec2(centre.x, centre.z) - half, glm::vec2(centre.x, centre.z) + half};
  }
  // Starts inside out so the first corner sets both ends. A 2 by 2 square turned 45 degrees comes
  // out about 2.83 wide.
  Footprint f{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
  for (const float x : {-half.x, half.x})
    for (const float z : {-half.y, half.y}) {
      const glm::vec3 corner = node->TransformPoint(glm::vec3(x, 0.0f, z));
      f.min = glm::min(f.min, glm::vec2(corner.x, corner.z));
      f.max = glm::max(f.max, glm::vec2(corner.x, corner.z));
    }
  return f;
}

bool WalkArea::Contains(const glm::vec3& point) const { return Bounds().Contains(glm::vec2(point.x, point.z)); }

// With no area to walk on, the holes alone still keep the walker out.
bool WalkArea::Walkable(const glm::vec3& point) {
  bool onArea = false, anyArea = false;
  for (const WalkArea* a : active) {
    if (a->hole) {
      // A hole wins over any area whatever the list order, so being on an area cannot end the loop
      // early.
      if (a->Contains(point)) return false;
      continue;
    }
    anyArea = true;
    onArea = onArea || a->Contains(point);
  }
  return onArea || !anyArea;
}

// Trying each axis alone lets a walker pushed diagonally into an edge slide along it.
glm::vec3 WalkArea::Limit(const glm::vec3& from, const glm::vec3& to) {
  if (active.empty() || Walkable(to)) return to;
  const glm::vec3 alongX(to.x, to.y, from.z);
  // With an edge at z = 1, a step from (0, 0.9) to (0.2, 1.1) becomes (0.2, 0.9).
  if (Walkable(alongX)) return alongX;
  const glm::vec3 alongZ(from.x, to.y, to.z);
  if (Walkable(alongZ)) return alongZ;
  // Placed where no one may stand (a start point, a mark): walking is still allowed.
  return Walkable(from) ? from : to;
}

void WalkArea::Reflect(FieldVisitor& v) {
  v.Field("size", size);
  v.Field("hole", hole);
  v.Field("scaled", scaled);
  v.Field("margin", margin);
}

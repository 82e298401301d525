#include "game/player/WalkArea.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

PEL_REGISTER_COMPONENT(WalkArea);

void WalkArea::OnEnable() { active.push_back(this); }

void WalkArea::OnDisable() { active.erase(std::remove(active.begin(), active.end(), this), active.end()); }

bool WalkArea::Contains(const glm::vec3& point) const {
  const glm::vec3 centre = node->Position();
  return std::abs(point.x - centre.x) <= 0.5f * size.x && std::abs(point.z - centre.z) <= 0.5f * size.y;
}

bool WalkArea::Inside(const glm::vec3& point) {
  return std::any_of(active.begin(), active.end(), [&](const WalkArea* a) { return a->Contains(point); });
}

// Trying each axis alone lets a walker pushed diagonally into an edge slide along it.
glm::vec3 WalkArea::Limit(const glm::vec3& from, const glm::vec3& to) {
  if (active.empty() || Inside(to)) return to;
  const glm::vec3 alongX(to.x, to.y, from.z);
  if (Inside(alongX)) return alongX;
  const glm::vec3 alongZ(from.x, to.y, to.z);
  if (Inside(alongZ)) return alongZ;
  // Placed outside every area (a start point or a mark): walking is still allowed.
  return Inside(from) ? from : to;
}

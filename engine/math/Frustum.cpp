#include "engine/math/Frustum.h"

// Planes straight from the matrix rows (Gribb and Hartmann), normalised so the plane
// equation gives distances.
Frustum::Frustum(const glm::mat4& m) : everything(false) {
  const glm::mat4 t = glm::transpose(m);
  const glm::vec4 rows[4] = {t[0], t[1], t[2], t[3]};
  planes[0] = rows[3] + rows[0];
  planes[1] = rows[3] - rows[0];
  planes[2] = rows[3] + rows[1];
  planes[3] = rows[3] - rows[1];
  planes[4] = rows[3] + rows[2];
  planes[5] = rows[3] - rows[2];
  for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
}

bool Frustum::SphereVisible(const glm::vec3& centre, float radius) const {
  if (everything) return true;
  for (const glm::vec4& p : planes)
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  return true;
}

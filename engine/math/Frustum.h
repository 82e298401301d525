#pragma once
#include <glm/glm.hpp>

// The six planes of a view-projection, for dropping what lies wholly off screen.
class Frustum {
 public:
  Frustum() = default;
  explicit Frustum(const glm::mat4& viewProjection);
  bool SphereVisible(const glm::vec3& centre, float radius) const;

 private:
  glm::vec4 planes[6]{};
  bool everything = true;
};

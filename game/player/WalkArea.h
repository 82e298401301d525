#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

// A rectangle of the ground plane, centred on its node, that the player may walk on. While
// any area is active the player stays inside their union: a step that would leave it slides
// along the edge it meets, or is not taken. A bridge whose deck is an area, shown only once
// it is bought, is how a world is reached. With no area active the player walks anywhere.
class WalkArea : public Component {
  PEL_COMPONENT(WalkArea, Component)

  glm::vec2 size{10.0f, 10.0f};  // world units along x and z

  void OnEnable() override;
  void OnDisable() override;

  bool Contains(const glm::vec3& point) const;
  // Where a walker going from `from` toward `to` may end up this step.
  static glm::vec3 Limit(const glm::vec3& from, const glm::vec3& to);

  void Reflect(FieldVisitor& v) override { v.Field("size", size); }

 private:
  static bool Inside(const glm::vec3& point);
  static inline std::vector<WalkArea*> active;
};

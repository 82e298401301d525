#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/player/GroundRect.h"

// A rectangle of the ground plane, centred on its node, that the player may walk on. While
// any area is active the player stays inside their union: a step that would leave it slides
// along the edge it meets, or is not taken. A bridge whose deck is an area, shown only once
// it is bought, is how a world is reached. With no area active the player walks anywhere.
//
// A hole is the other way round: the footprint of something solid (a building's walls, a
// fountain's basin) that no step enters, grown by `margin` so the farmer's body stays
// outside too. A scaled area measures `size` in its node's own units, so a hole on a
// building's walls takes their size, turn included (as the bounding rectangle).
class WalkArea : public Component {
  PEL_COMPONENT(WalkArea, Component)

  glm::vec2 size{10.0f, 10.0f};  // along x and z: world units, or the node's units when scaled
  bool hole = false;
  bool scaled = false;
  float margin = 0.45f;  // a hole's growth on every side, world units

  using Footprint = GroundRect;

  void OnEnable() override;
  void OnDisable() override;

  Footprint Bounds() const;  // for a hole, with its margin
  bool Contains(const glm::vec3& point) const;
  // Where a walker going from `from` toward `to` may end up this step.
  static glm::vec3 Limit(const glm::vec3& from, const glm::vec3& to);
  static bool Walkable(const glm::vec3& point);  // inside an area and in no hole

  void Reflect(FieldVisitor& v) override;

 private:
  Footprint Rectangle() const;  // the node's rectangle on the ground, without the margin
  Footprint MeasureRectangle() const;

  static inline std::vector<WalkArea*> active;
  // Walkers ask about every area many times a frame and areas hardly move: the rectangle is
  // kept while the node's world matrix and the fields it came from are the ones it was made from.
  mutable Footprint measured;
  mutable uint64_t measuredWorld = ~uint64_t(0);
  mutable glm::vec2 measuredSize{0.0f};
  mutable bool measuredScaled = false;
};

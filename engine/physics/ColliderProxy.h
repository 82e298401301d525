#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/physics/PoseWatch.h"
#include "engine/physics/WorldShape.h"

class Collider;
class Node;

// The physics world's record of one enabled collider. Its node carries a pose watch while the
// record exists, so the world hears when the node or an ancestor moves.
struct ColliderProxy {
  Collider* collider = nullptr;  // null: a free slot
  const Node* node = nullptr;    // the collider's, which never changes
  int body = -1;                 // the slot of the body it moves with; -1: static
  bool isTrigger = false;
  bool enlisted = false;         // waiting in the list of colliders to test again
  bool pending = false;          // waiting in the list of colliders to check for changes
  glm::vec3 builtCenter{0.0f};   // the collider's own fields when the shape was built
  glm::vec3 builtExtent{0.0f};   // box size, or the radius in x
  PoseWatch watch;
  Handle handle;
  uint32_t serial = 0;
  WorldShape shape;
  bool asBuilt = false;          // `shape` is as BuildShape made it: the solver has not moved it since
  glm::vec3 offset{0.0f};        // shape centre minus the body's position, during a step
};

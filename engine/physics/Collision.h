#pragma once
#include <glm/glm.hpp>

class Collider;
class Rigidbody;

// What OnCollisionEnter receives: the other side of a new solid contact. The pointers are
// valid during the callback; keep a Ref to hold on to them.
struct Collision {
  Collider* collider = nullptr;    // the other collider; its node, tag and components via collider->node
  Rigidbody* rigidbody = nullptr;  // the other collider's body; null when it is static
  glm::vec3 point{0.0f};           // world contact point
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit, from the other collider toward this one
  glm::vec3 relativeVelocity{0.0f};    // the other's velocity minus this one's, at impact (units/s)
};

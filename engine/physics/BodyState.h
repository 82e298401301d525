#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class Rigidbody;

// The physics world's record of one enabled body. The fields read for every body in every step
// come first.
struct BodyState {
  Rigidbody* rigidbody = nullptr;  // null: a free slot
  uint32_t serial = 0;
  bool asleep = false;
  bool kinematic = false;           // as of the latest step, to notice a switch
  float restTime = 0.0f;
  std::vector<int> colliders;       // proxy slots
  glm::vec3 position{0.0f};         // of its node, during a step
  glm::vec3 surfaceVelocity{0.0f};  // kinematic: how it moves what it touches
  glm::vec3 queuedVelocityChange{0.0f};  // from AddForce, taken at the next step
  std::optional<glm::vec3> moveTarget;
  std::optional<glm::quat> rotationTarget;
};

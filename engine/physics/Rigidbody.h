#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsSlot.h"

// Axes a dynamic body may not move along (a bit mask for Rigidbody::constraints).
namespace RigidbodyConstraints {
constexpr int none = 0;
constexpr int freezePositionX = 1;
constexpr int freezePositionY = 2;
constexpr int freezePositionZ = 4;
constexpr int freezePosition = 7;
}  // namespace RigidbodyConstraints

// How AddForce changes the velocity: a force or acceleration over one physics step, or an
// impulse or velocity change at once. Force and impulse are divided by the mass.
enum class ForceMode { force, acceleration, impulse, velocityChange };

// A physics body: the colliders on its node and below move with it. A dynamic body falls and
// is pushed out of solid colliders; a kinematic one moves only as game code says (node
// position, MovePosition or `velocity`) and pushes dynamic bodies aside. Bodies slide but never
// spin; their rotation is whatever game code gives their node. A body at rest falls asleep
// and costs almost nothing until something moves it. Remove one with Destroy(body).
class Rigidbody : public Component {
  PEL_COMPONENT(Rigidbody, Component)
  glm::vec3 velocity{0.0f};  // world units per second
  bool isKinematic = false;
  bool useGravity = true;
  float mass = 1.0f;         // shares out pushes between dynamic bodies; 0 or less counts as 1
  float drag = 0.0f;         // share of the velocity lost per second, as 1 / (1 + drag × dt) per step
  int constraints = RigidbodyConstraints::none;

  void MovePosition(const glm::vec3& position);  // world; taken at the next physics step
  void MoveRotation(const glm::quat& rotation);  // world; taken at the next physics step
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::force);
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void Reflect(FieldVisitor& v) override;

 private:
  friend class PhysicsWorld;
  PhysicsSlot slot;
};

/*
 * Passes what game code asks of a body on to its BodyState in PhysicsWorld. Moves and forces are
 * stored there, and the body is then woken so that a sleeping one does not miss them. Without a
 * state, moves act on the node directly and forces are dropped.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

PEL_REGISTER_COMPONENT(Rigidbody);

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Get()) world->AddBody(*this);
}

// Without a world to take it at the step, the node is placed at once.
void Rigidbody::MovePosition(const glm::vec3& position) {
  PhysicsWorld* world = PhysicsWorld::Get();
  BodyState* state = world ? world->BodyOf(*this) : nullptr;
  if (!state) {
    node->SetPosition(position);
    return;
  }
  // A second call before the target is taken replaces the first, whereas forces add up.
  state->moveTarget = position;
  world->Wake(slot.index);
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
  PhysicsWorld* world = PhysicsWorld::Get();
  BodyState* state = world ? world->BodyOf(*this) : nullptr;
  if (!state) {
    node->SetRotation(rotation);
    return;
  }
  state->rotationTarget = rotation;
  world->Wake(slot.index);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  PhysicsWorld* world = PhysicsWorld::Get();
  BodyState* state = world ? world->BodyOf(*this) : nullptr;
  // Kinematic bodies ignore forces, and nothing is kept for a body that has no state yet.
  if (!state || isKinematic) return;
  const float inverseMass = mass > 0.0f ? 1.0f / mass : 1.0f;  // as the solver reads a mass of 0
  switch (mode) {
    // With mass 2 and a step of 0.02 s, a force of 10 adds 10 * 0.5 * 0.02 = 0.1 to the velocity;
    // an impulse of 10 adds 5.
    case ForceMode::force: state->queuedVelocityChange += force * inverseMass * Time::fixedDeltaTime; break;
    case ForceMode::acceleration: state->queuedVelocityChange += force * Time::fixedDeltaTime; break;
    case ForceMode::impulse: state->queuedVelocityChange += force * inverseMass; break;
    case ForceMode::velocityChange: state->queuedVelocityChange += force; break;
  }
  world->Wake(slot.index);
}

bool Rigidbody::IsSleeping() const {
  const PhysicsWorld* world = PhysicsWorld::Get();
  // The index is valid only while the slot is placed, so that test must come before the lookup.
  return world && slot.IsPlaced() && world->bodies[size_t(slot.index)].asleep;
}

void Rigidbody::WakeUp() {
  if (PhysicsWorld* world = PhysicsWorld::Get(); world && slot.IsPlaced()) world->Wake(slot.index);
}

// Stored targets and queued velocity changes live in the BodyState and are not visited.
void Rigidbody::Reflect(FieldVisitor& v) {
  v.Field("velocity", velocity);
  v.Field("isKinematic", isKinematic);
  v.Field("useGravity", useGravity);
  v.Field("mass", mass);
  v.Field("drag", drag);
  v.Field("constraints", constraints);
}

/*
 * Connects a collider's own fields with the record the world keeps for it. Setters store a value
 * and flag the record for rebuilding, while the body and bounds are read back from the world, so a
 * new centre does not show in Bounds at once.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Get()) world->AddCollider(*this);
}

void Collider::SetTrigger(bool value) {
  if (value == isTrigger) return;
  isTrigger = value;
  ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& value) {
  if (value == center) return;
  center = value;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  // Without a slot there is no record to flag.
  if (!slot.IsPlaced()) return;
  if (PhysicsWorld* world = PhysicsWorld::Get()) world->MarkPending(slot.index);
}

Rigidbody* Collider::AttachedRigidbody() const {
  const PhysicsWorld* world = PhysicsWorld::Get();
  const BodyState* body = world ? world->BodyOf(*this) : nullptr;
  return body ? body->rigidbody : nullptr;
}

Aabb Collider::Bounds() const {
  const PhysicsWorld* world = PhysicsWorld::Get();
  if (!world || !slot.IsPlaced()) return {};
  return world->proxies[size_t(slot.index)].shape.Bounds();
}

void Collider::Reflect(FieldVisitor& v) {
  v.Field("isTrigger", isTrigger);
  v.Field("center", center);
  v.Field("friction", friction);
}

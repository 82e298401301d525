/*
 * Passes a changed box size to the world, ignoring an equal value.
 */
#include "engine/physics/BoxCollider.h"

PEL_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::SetSize(const glm::vec3& value) {
  if (value == size) return;
  size = value;
  ShapeChanged();
}

void BoxCollider::Reflect(FieldVisitor& v) {
  Collider::Reflect(v);
  v.Field("size", size);
}

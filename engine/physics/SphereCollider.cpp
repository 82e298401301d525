/*
 * Holds a sphere's radius and calls ShapeChanged when it gets a different one.
 */
#include "engine/physics/SphereCollider.h"

PEL_REGISTER_COMPONENT(SphereCollider);

void SphereCollider::SetRadius(float value) {
  if (value == radius) return;
  radius = value;
  ShapeChanged();
}

void SphereCollider::Reflect(FieldVisitor& v) {
  Collider::Reflect(v);
  v.Field("radius", radius);
}

#pragma once
#include "engine/physics/Collider.h"

// A sphere; its radius grows with the largest axis of the node's scale.
class SphereCollider : public Collider {
  PEL_COMPONENT(SphereCollider)
  SphereCollider() : Collider(Shape::sphere) {}
  float radius = 0.5f;  // in the node's local space

  void Reflect(FieldVisitor& v) override;
};

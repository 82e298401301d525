#pragma once
#include "engine/physics/Collider.h"

// A sphere; its radius grows with the largest axis of the node's scale.
class SphereCollider : public Collider {
  PEL_COMPONENT(SphereCollider, Collider)
  SphereCollider() : Collider(Shape::sphere) {}

  float Radius() const { return radius; }  // in the node's local space
  void SetRadius(float value);

  void Reflect(FieldVisitor& v) override;

 private:
  float radius = 0.5f;
};

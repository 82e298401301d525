#pragma once
#include "engine/physics/Collider.h"

// A box, oriented with its node; the node's scale stretches it.
class BoxCollider : public Collider {
  PEL_COMPONENT(BoxCollider)
  BoxCollider() : Collider(Shape::box) {}
  glm::vec3 size{1.0f};  // full edge lengths in the node's local space

  void Reflect(FieldVisitor& v) override;
};

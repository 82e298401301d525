#pragma once
#include "engine/physics/Collider.h"

// A box, oriented with its node; the node's scale stretches it.
class BoxCollider : public Collider {
  PEL_COMPONENT(BoxCollider, Collider)
  BoxCollider() : Collider(Shape::box) {}

  const glm::vec3& Size() const { return size; }  // full edge lengths in the node's local space
  void SetSize(const glm::vec3& value);

  void Reflect(FieldVisitor& v) override;

 private:
  glm::vec3 size{1.0f};
};

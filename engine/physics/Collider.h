#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Aabb.h"
#include "engine/physics/PhysicsSlot.h"

class Rigidbody;

// A volume on a node that takes part in physics: solid, or a trigger volume that reports what
// enters, stays and leaves. It follows its node's world position, rotation and scale. It moves
// with the nearest Rigidbody on its node or an ancestor; without one it is static. Turn it off
// with SetEnabled(false); it may be made a trigger or solid at any time. Shape fields go through
// setters, which tell the world to rebuild the shape at its next step.
class Collider : public Component {
 public:
  PEL_ABSTRACT_COMPONENT(Collider, Component)
  enum class Shape : uint8_t { box, sphere };

  float friction = 0.6f;  // of a solid contact; two colliders use the mean of theirs

  bool IsTrigger() const { return isTrigger; }
  void SetTrigger(bool value);
  const glm::vec3& Center() const { return center; }  // in the node's local space
  void SetCenter(const glm::vec3& value);

  Shape GetShape() const { return shape; }
  Rigidbody* AttachedRigidbody() const;  // the body it moves with; null when static
  Aabb Bounds() const;                   // world bounds as of the latest physics step

  void OnEnable() override;
  void Reflect(FieldVisitor& v) override;

 protected:
  explicit Collider(Shape kind) : shape(kind) {}
  void ShapeChanged();  // the world rebuilds the shape at its next step

 private:
  friend class PhysicsWorld;
  Shape shape;
  bool isTrigger = false;
  glm::vec3 center{0.0f};
  PhysicsSlot slot;
};

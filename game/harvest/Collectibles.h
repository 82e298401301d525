#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Rigidbody;

// One piece of corn, lying in the world or carried in a stack. The pickup template carries
// the tag "collectible", a physics body that makes a fresh pickup fall, and a box collider.
class Collectibles : public Component {
  PEL_COMPONENT(Collectibles, Component)
  Ref<Rigidbody> rb;  // removed once the pickup lands or is collected
  int number = 0;     // corn kind
  int value = 0;      // selling price: 2 × kind + 2
  bool done = false;  // collected

  void OnCollisionEnter(Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;

  // Taken into a stack: the collider goes off and the body goes away.
  void Collected();

  void Reflect(FieldVisitor& v) override;

 private:
  void Land();
};

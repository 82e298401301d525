#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class DogScript;

// The dog's sensing volume: loose pickups that come into it join the dog's list, and leave
// it again when they go out. Its node carries its own kinematic body, so its contacts are
// not also reported to the dog's node.
class DogTrigger : public Component {
  PEL_COMPONENT(DogTrigger, Component)

  Ref<DogScript> dog;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void Reflect(FieldVisitor& v) override { v.Field("dog", dog); }
};

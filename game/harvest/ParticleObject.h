#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

// A money object flying along an arc into its target: it first climbs toward a point above
// the half-way mark, then homes in, shrinking over its last unit, and removes itself there.
class ParticleObject : public Component {
  PEL_COMPONENT(ParticleObject, Component)
  void GoToPos(Node* _target);       // the flight starts at once
  void GoToPosDelay(Node* _target);  // the flight starts after 1 s of scaled time

  void Update() override;

  bool IsFlying() const { return collected; }
  int Stage() const { return stage; }

 private:
  void Aim(Node* _target);
  void Approach(const glm::vec3& goal, float dt);
  Routine StartFlightLater();

  bool collected = false;
  int stage = 0;  // 0: rising toward midPos; 1: homing in on the target
  glm::vec3 midPos{0.0f};
  Ref<Node> endTarget;
  float adder = 0.0f;  // grows by 10 per second of flight, speeding the motion up
};

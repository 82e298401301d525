/*
 * Moves a node towards a target by a fraction of the remaining gap each frame, a fraction that
 * grows during the flight. GoToPos and GoToPosDelay set the target and, at once or later, the
 * `collected` flag that Update waits for; Update then takes the node through both stages and
 * destroys it.
 */
#include "game/harvest/ParticleObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

PEL_REGISTER_COMPONENT(ParticleObject);

void ParticleObject::Aim(Node* _target) {
  // Volumes that filter by tag, such as DogTrigger, then pass the object over.
  node->tag = "Untagged";
  endTarget = _target;
}

void ParticleObject::GoToPos(Node* _target) {
  Aim(_target);
  collected = true;
}

void ParticleObject::GoToPosDelay(Node* _target) {
  Aim(_target);
  StartRoutine(this, "StartFlightLater", StartFlightLater());
}

Routine ParticleObject::StartFlightLater() {
  co_await WaitForSeconds(1.0f);
  collected = true;
}

// x and z close in faster than y, which is what bends the path into an arc.
void ParticleObject::Approach(const glm::vec3& goal, float dt) {
  glm::vec3 p = node->Position();
  // With dt 0.02 s and adder 10, x and z cover 0.26 of their gap and y covers 0.24.
  p.x = Mathf::Lerp(p.x, goal.x, dt * (adder + 3.0f));
  p.y = Mathf::Lerp(p.y, goal.y, dt * (adder + 2.0f));
  p.z = Mathf::Lerp(p.z, goal.z, dt * (adder + 3.0f));
  node->SetPosition(p);
}

void ParticleObject::Update() {
  if (!collected) return;
  if (!endTarget) {  // the target went away: nothing left to fly to
    Destroy(node);
    return;
  }
  const float dt = Time::deltaTime;
  adder += dt * 10.0f;
  if (stage == 0) {
    // Taken afresh each frame from the node's current position, so the point itself moves on
    // towards the target as the node advances.
    midPos = (endTarget->Position() + node->Position()) / 2.0f + glm::vec3(0.0f, 3.0f, 0.0f);
    Approach(midPos, dt);
    if (glm::distance(node->Position(), midPos) < 2.0f) stage = 1;
    return;
  }
  const glm::vec3 goal = endTarget->Position();
  Approach(goal, dt);
  const float remaining = glm::distance(node->Position(), goal);
  node->SetLocalScale(glm::vec3(std::min(1.0f, remaining)));
  if (remaining < 0.5f) Destroy(node);
}

#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ParticleBurst;
class PlayerMovement;
class SineRotate;

// The dog of the dog power-up. It follows the player and runs for the oldest loose pickup
// that its DogTrigger has noticed; a pickup it touches goes onto the player's stack, however
// far away the player is, up to 18 units, beyond which it gives up and comes back. Its node
// carries a body and a small trigger volume (the mouth); DogTrigger senses wider.
class DogScript : public Component {
  PEL_COMPONENT(DogScript, Component)

  Ref<Node> target;                 // the player's node or a pickup
  std::vector<Ref<Node>> corns;     // noticed pickups, oldest first
  Ref<PlayerMovement> mainPlayer;   // taken on activation
  float speed = 12.0f;              // world units per second
  Ref<SineRotate> rot;              // the body's swing; wider while chasing
  Ref<ParticleBurst> eatParticle;   // played when a pickup is taken

  void OnEnable() override;  // placed 5 units along +x from the player
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  void Reflect(FieldVisitor& v) override;

 private:
  void ChooseTarget();
  void ChaseFront();
  void Run(float dt);
  void Aim(float swing, Node* goal);
};

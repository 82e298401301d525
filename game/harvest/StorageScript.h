#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ParticleBurst;

// The storage where carried corn is sold. While the player stands in its volume, corn is
// taken off the top of the stack (more pieces per frame the longer the player stays), flies
// to `pos` and is paid for in batches, with a "$" text above the player.
class StorageScript : public Component {
  PEL_COMPONENT(StorageScript, Component)
  Ref<Node> pos;                   // where sold corn flies to
  bool stack = false;              // the player is inside the volume
  std::vector<Ref<Node>> tmpCorn;  // sold corn still flying to pos
  float multiTimer = 0.0f;         // seconds since the player last entered
  Ref<ParticleBurst> coinParticle;  // played at each batch payout while selling

  static constexpr float payoutSeconds = 0.2f;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Update() override;

  void Reflect(FieldVisitor& v) override;

  int PendingAmount() const { return amount; }

 private:
  void Sell(float dt);
  void PayOut(bool _withCoins);
  void FlySoldCorn(float dt);

  float _timer = 0.0f;  // seconds inside since the last payout; never reset on entry
  int amount = 0;       // money taken in, not yet paid out
};

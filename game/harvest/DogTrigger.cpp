/*
 * Keeps dog->corns in step with the tagged pickups inside this volume: entry appends a pickup's
 * node and exit takes it out again, both going from the touching collider to the Collectibles that
 * owns it.
 */
#include "game/harvest/DogTrigger.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/DogScript.h"

PEL_REGISTER_COMPONENT(DogTrigger);

void DogTrigger::OnTriggerEnter(Collider& other) {
  if (!dog || !other.node->CompareTag("collectible")) return;
  auto* pickup = other.node->GetComponentInParent<Collectibles>();
  if (!pickup || pickup->done) return;
  dog->corns.push_back(pickup->node);
}

void DogTrigger::OnTriggerExit(Collider& other) {
  if (!dog || !other.node->CompareTag("collectible")) return;
  auto* pickup = other.node->GetComponentInParent<Collectibles>();
  // Unlike on entry, `done` is not asked here: a pickup finished while inside still has to leave
  // the list.
  if (!pickup) return;
  auto& corns = dog->corns;
  auto it = std::find(corns.begin(), corns.end(), Ref<Node>(pickup->node));
  if (it != corns.end()) corns.erase(it);
}

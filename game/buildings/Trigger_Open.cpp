/*
 * Lets the player pay for an object with money. The trigger callbacks pass each contact to the
 * visit, which decides when a payment is due and calls back into Pay; Pay moves one batch from the
 * balance to the price. The visit's answers on entry and exit also drive the arrow.
 */
#include "game/buildings/Trigger_Open.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/ui/WorldText.h"
#include "game/buildings/BuyableObject.h"
#include "game/harvest/ParticleManager.h"
#include "game/services/AudioManager.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"

PEL_REGISTER_COMPONENT(Trigger_Open);

void Trigger_Open::OnTriggerEnter(Collider& other) {
  if (visit.Enter(other, mainBuilding.Get(), *node, false) && arrow) arrow->SetActive(false);
}

void Trigger_Open::OnTriggerStay(Collider& other) {
  visit.Stay(other, mainBuilding.Get(), doublingSeconds, [this] { return Pay(); });
}

void Trigger_Open::OnTriggerExit(Collider& other) {
  if (visit.Leave(other, mainBuilding.Get()) && arrow) arrow->SetActive(true);
}

// Never more than the player has, so SpendCoin cannot refuse. The lowered price is stored
// before SpendCoin saves, so no file holds the money taken without the price lowered.
bool Trigger_Open::Pay() {
  // Stay returns early without a building, so Pay can dereference it unchecked.
  BuyableObject& building = *mainBuilding;
  if (building.coinToOpen <= 0 || GameMaster::money <= 0) return false;
  // With 30 owed, a batch of 64 and 20 in hand, 20 is paid and 10 stays owed; with 5 owed and a
  // batch of 8, 5 is paid.
  const int amount = std::min({building.coinToOpen, visit.Multi(), GameMaster::money});
  building.SpendCoinToOpen(amount);
  building.coinToOpen = std::max(building.coinToOpen, 0);
  building.StorePrice();
  GameController* controller = GameController::_instance;
  if (controller) controller->SpendCoin(amount);
  AudioManager::PlayPaymentStep();
  // Pure show: price and balance have already changed, so a missing label or particle manager
  // costs no money.
  if (controller && controller->mainPlayer && building.countTxt && ParticleManager::_instance)
    ParticleManager::_instance->BunchOfDeposite(controller->mainPlayer.Get(), building.countTxt->node, 1, false);
  return true;
}

void Trigger_Open::Reflect(FieldVisitor& v) {
  v.Field("mainBuilding", mainBuilding);
  v.Field("arrow", arrow);
}

#include "game/buildings/Trigger_Open.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ui/WorldText.h"
#include "game/buildings/BuyableObject.h"
#include "game/buildings/PaymentPace.h"
#include "game/harvest/ParticleManager.h"
#include "game/services/AudioManager.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/PayingReadout.h"

PEL_REGISTER_COMPONENT(Trigger_Open);

void Trigger_Open::OnTriggerEnter(Collider& other) {
  if (done || !other.node->CompareTag("Player")) return;
  maxTimerToPick = PaymentPace::firstInterval;
  timerForMulti = 0.0f;
  multi = 1;
  if (arrow) arrow->SetActive(false);
  if (PayingReadout::_instance && mainBuilding) PayingReadout::_instance->Watch(*mainBuilding, *node, false);
}

void Trigger_Open::OnTriggerExit(Collider& other) {
  if (!other.node->CompareTag("Player")) return;
  if (arrow) arrow->SetActive(true);
  if (PayingReadout::_instance && mainBuilding) PayingReadout::_instance->Leave(*mainBuilding);
  if (paidSinceSave && mainBuilding) SaveBuilding();
}

void Trigger_Open::SaveBuilding() {
  paidSinceSave = false;
  mainBuilding->Save();
}

// The remaining price is saved at every doubling, whether anything was paid or not.
void Trigger_Open::OnTriggerStay(Collider& other) {
  if (done || !mainBuilding || !other.node->CompareTag("Player")) return;
  const float dt = Time::fixedDeltaTime;
  if (PaymentPace::Double(dt, doublingSeconds, timerForMulti, multi)) SaveBuilding();
  if (!PaymentPace::PaymentDue(dt, timerToPick, maxTimerToPick)) return;
  Pay();
  done = PaymentPace::OpenIfPaid(*mainBuilding);
  if (done) paidSinceSave = false;
}

// Never more than the player has, so SpendCoin cannot refuse. The lowered price is stored
// before SpendCoin saves, so no file holds the money taken without the price lowered.
void Trigger_Open::Pay() {
  BuyableObject& building = *mainBuilding;
  if (building.coinToOpen <= 0 || GameMaster::money <= 0) {
    multi = 1;
    return;
  }
  const int amount = std::min({building.coinToOpen, multi, GameMaster::money});
  building.SpendCoinToOpen(amount);
  building.coinToOpen = std::max(building.coinToOpen, 0);
  building.StorePrice();
  paidSinceSave = true;
  GameController* controller = GameController::_instance;
  if (controller) controller->SpendCoin(amount);
  AudioManager::PlayPaymentStep();
  if (controller && controller->mainPlayer && building.countTxt && ParticleManager::_instance)
    ParticleManager::_instance->BunchOfDeposite(controller->mainPlayer.Get(), building.countTxt->node, 1, false);
}

void Trigger_Open::Reflect(FieldVisitor& v) {
  v.Field("mainBuilding", mainBuilding);
  v.Field("arrow", arrow);
}

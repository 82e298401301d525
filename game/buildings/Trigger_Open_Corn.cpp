/*
 * Lets the player pay for an object with carried corn. The visit supplies the pace and the saves,
 * as for money, but its growing batch is not used here: Pay sizes each step from the stack. Corn
 * taken is counted at once, while its flight to the goal is display.
 */
#include "game/buildings/Trigger_Open_Corn.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/buildings/BuyableObject.h"
#include "game/player/PlayerMovement.h"
#include "game/services/AudioManager.h"
#include "game/state/GameController.h"

PEL_REGISTER_COMPONENT(Trigger_Open_Corn);

namespace {

// Null when the controller, the player or its movement component is missing; Pay then reports that
// nothing was paid.
PlayerMovement* MainPlayer() {
  GameController* controller = GameController::_instance;
  if (!controller || !controller->mainPlayer) return nullptr;
  return controller->mainPlayer->GetComponent<PlayerMovement>();
}

}  // namespace

void Trigger_Open_Corn::OnTriggerEnter(Collider& other) { visit.Enter(other, mainBuilding.Get(), *node, true); }

void Trigger_Open_Corn::OnTriggerStay(Collider& other) {
  visit.Stay(other, mainBuilding.Get(), doublingSeconds, [this] { return Pay(); });
}

void Trigger_Open_Corn::OnTriggerExit(Collider& other) { visit.Leave(other, mainBuilding.Get()); }

// The whole batch leaves the stack even when fewer corn are still owed.
bool Trigger_Open_Corn::Pay() {
  BuyableObject& building = *mainBuilding;
  PlayerMovement* player = MainPlayer();
  if (building.coinToOpen <= 0 || !player || player->cornTransforms.empty()) return false;
  // The comparison is strict: 12 carried corn go as 5, 5, 1, 1, since exactly 5 no longer counts
  // as a big batch.
  const int batch = player->cornTransforms.size() > static_cast<size_t>(bigBatch) ? bigBatch : 1;
  const glm::vec3 goal = pos ? pos->Position() : node->Position();
  for (int i = 0; i < batch; ++i) {
    Node* corn = player->GetCorn();
    // An early end keeps what was already taken as paid.
    if (!corn) break;
    corn->SetParent(nullptr, true);  // out of the stack grid, which would keep placing it
    Tween::Move(corn, goal, 0.2f).SetDelay(Random::Range(0.0f, 0.15f)).SetEase(Ease::outSine);
    Destroy(corn, 0.31f);
    building.SpendCoinToOpen(1);
    // With 3 owed and a batch of 5, the last two corn leave the price at 0 instead of below it.
    building.coinToOpen = std::max(building.coinToOpen, 0);
  }
  // One store after the loop covers the whole batch.
  building.StorePrice();
  AudioManager::PlayPaymentStep();
  return true;
}

void Trigger_Open_Corn::Reflect(FieldVisitor& v) {
  v.Field("mainBuilding", mainBuilding);
  v.Field("pos", pos);
}

#include "game/player/Autopilot.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "game/buildings/BuyableObject.h"
#include "game/buildings/Trigger_Open.h"
#include "game/buildings/Trigger_Open_Corn.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/CornScript.h"
#include "game/harvest/StorageScript.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/RankUpPanel.h"
#include "game/ui/WindowManager.h"

PEL_REGISTER_COMPONENT(Autopilot);

namespace {

float GroundDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

constexpr float spotStandDistance = 0.5f;  // how close to a payment spot's centre it stops

// What a spot still asks for, or 0 when it is finished or cannot take payment.
template <class Spot>
int Owed(const Spot& spot) {
  if (spot.IsDone() || !spot.mainBuilding) return 0;
  return std::max(spot.mainBuilding->coinToOpen, 0);
}

PlayerMovement* MainPlayer() {
  GameController* controller = GameController::_instance;
  if (!controller || !controller->mainPlayer) return nullptr;
  return controller->mainPlayer->GetComponent<PlayerMovement>();
}

}  // namespace

void Autopilot::Update() {
  if (!requested && !alwaysOn) return;
  PlayerMovement* player = MainPlayer();
  if (!player) return;
  tapCooldown -= Time::deltaTime;
  if (!GameController::_instance->allowToMove) {
    Release();
    TapHoldingPanel();
    return;
  }
  thinkTimer -= Time::deltaTime;
  if (thinkTimer <= 0.0f || !target) {
    Think(*player);
    thinkTimer = rethinkSeconds;
  }
  if (!target || Arrived(*player)) {
    Release();
    return;
  }
  Steer(player->node->Position());
}

void Autopilot::Think(PlayerMovement& player) {
  const int carried = static_cast<int>(player.cornTransforms.size());
  if (selling && carried == 0) selling = false;
  if (!selling && carried >= carryGoal) selling = true;
  const glm::vec3 from = player.node->Position();
  if (ChooseSpot(from, carried)) return;
  if (selling && ChooseStorage()) return;
  // Finish the plants in reach before fetching what fell out of reach.
  if (player.corns.empty() && ChoosePickup(from)) return;
  if (ChoosePlant(from)) return;
  if (carried > 0 && ChooseStorage()) return;
  goal = Goal::none;
  target = nullptr;
}

bool Autopilot::ChoosePlant(const glm::vec3& from) {
  CornScript* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (CornScript* plant : Engine::Current()->SceneRoot().GetComponentsInChildren<CornScript>()) {
    if (plant->complete) continue;
    const float d = GroundDistance(from, plant->node->Position());
    if (d < bestDistance) {
      bestDistance = d;
      best = plant;
    }
  }
  if (!best) return false;
  goal = Goal::plant;
  target = best->node;
  return true;
}

bool Autopilot::ChoosePickup(const glm::vec3& from) {
  Collectibles* best = nullptr;
  float bestDistance = pickupRadius;
  for (Collectibles* pickup : Engine::Current()->SceneRoot().GetComponentsInChildren<Collectibles>()) {
    if (pickup->done) continue;
    const float d = GroundDistance(from, pickup->node->Position());
    if (d < bestDistance) {
      bestDistance = d;
      best = pickup;
    }
  }
  if (!best) return false;
  goal = Goal::pickup;
  target = best->node;
  return true;
}

bool Autopilot::ChooseStorage() {
  auto* storage = Engine::Current()->FindObjectOfType<StorageScript>();
  if (!storage) return false;
  goal = Goal::storage;
  target = storage->node;
  return true;
}

// The nearest active spot whose whole remaining price it can pay now.
bool Autopilot::ChooseSpot(const glm::vec3& from, int carried) {
  Node* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  auto consider = [&](Node* spot, int owed, int available) {
    if (owed <= 0 || available < owed) return;
    const float d = GroundDistance(from, spot->Position());
    if (d >= bestDistance) return;
    bestDistance = d;
    best = spot;
  };
  Node& root = Engine::Current()->SceneRoot();
  for (Trigger_Open* spot : root.GetComponentsInChildren<Trigger_Open>()) consider(spot->node, Owed(*spot), GameMaster::money);
  for (Trigger_Open_Corn* spot : root.GetComponentsInChildren<Trigger_Open_Corn>()) consider(spot->node, Owed(*spot), carried);
  if (!best) return false;
  goal = Goal::spot;
  target = best;
  return true;
}

bool Autopilot::Arrived(PlayerMovement& player) const {
  switch (goal) {
    case Goal::plant: {
      auto* plant = target->GetComponent<CornScript>();
      if (!plant || plant->complete) return false;
      for (const Ref<CornScript>& inReach : player.corns)
        if (inReach == plant) return true;
      return false;
    }
    case Goal::pickup: {
      auto* pickup = target->GetComponent<Collectibles>();
      return !pickup || pickup->done;
    }
    case Goal::storage: {
      auto* storage = target->GetComponent<StorageScript>();
      return storage && storage->stack;
    }
    case Goal::spot:
      return !target->IsActiveInHierarchy() || GroundDistance(player.node->Position(), target->Position()) < spotStandDistance;
    case Goal::none: return true;
  }
  return true;
}

// The finger goes down in one frame and is dragged from the next one on, as a person's
// would: a press seen together with its drag would start at the dragged point.
void Autopilot::Steer(const glm::vec3& from) {
  const glm::vec3 to = target->Position();
  glm::vec2 direction(to.x - from.x, to.z - from.z);
  if (glm::length(direction) < 1e-3f) return;
  direction = glm::normalize(direction);
  if (!pressed) {
    pressPoint = glm::vec2(static_cast<float>(Screen::width) * 0.5f + Random::Range(-30.0f, 30.0f),
                           static_cast<float>(Screen::height) * 0.35f + Random::Range(-30.0f, 30.0f));
    Input::PushPointer(PointerAction::down, pressPoint.x, pressPoint.y);
    pressed = true;
    return;
  }
  const glm::vec2 finger = pressPoint + direction * dragPixels;
  Input::PushPointer(PointerAction::move, finger.x, finger.y);
}

void Autopilot::Release() {
  if (!pressed) return;
  Input::PushPointer(PointerAction::up);
  pressed = false;
}

// The rank-up panel holds the player until it is closed: tap its plain "take the reward"
// button (the one bound to Close), or its first button when none is.
bool Autopilot::TapHoldingPanel() {
  WindowManager* windows = WindowManager::_instance;
  if (tapCooldown > 0.0f || !windows || !windows->rankUpPanel) return false;
  Node* panel = windows->rankUpPanel->node;
  if (!panel->IsActiveInHierarchy()) return false;
  Button* chosen = nullptr;
  for (Button* button : panel->GetComponentsInChildren<Button>()) {
    if (!button->interactable) continue;
    const auto& methods = button->onClickMethods;
    const bool closes = std::any_of(methods.begin(), methods.end(),
                                    [](const std::string& m) { return m.ends_with("Close"); });
    if (!chosen || closes) chosen = button;
    if (closes) break;
  }
  auto* rect = chosen ? chosen->node->GetComponent<UIRect>() : nullptr;
  if (!rect) return false;
  const glm::vec2 at = rect->ScreenBounds().Center();
  Input::PushPointer(PointerAction::down, at.x, at.y);
  Input::PushPointer(PointerAction::up, at.x, at.y);  // the input system holds it to the next frame
  tapCooldown = 1.0f;
  return true;
}

void Autopilot::Reflect(FieldVisitor& v) {
  v.Field("alwaysOn", alwaysOn);
  v.Field("carryGoal", carryGoal);
  v.Field("dragPixels", dragPixels);
  v.Field("pickupRadius", pickupRadius);
  v.Field("rethinkSeconds", rethinkSeconds);
}

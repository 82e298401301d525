/*
 * Shows a world's content only while its number is the current one. The current world also sets
 * the water's colours and position, and at start it puts the player on its start ground. Walking
 * into the trigger volume makes this world current and asks the game controller to carry out the
 * switch.
 */
#include "game/buildings/LevelController.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "game/buildings/ThemeManager.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"

PEL_REGISTER_COMPONENT(LevelController);

void LevelController::Start() {
  started = true;
  SetWorld();
  if (worldNumber != GameMaster::world || !startGround) return;
  GameController* controller = GameController::_instance;
  if (controller && controller->mainPlayer) controller->mainPlayer->SetPosition(startGround->Position());
}

// The new world number reaches the file with the controller's next autosave.
void LevelController::OnTriggerEnter(Collider& other) {
  // Entries before Start are ignored, so an early overlap cannot replace the current world before
  // Start has compared against it.
  if (!started || !other.node->CompareTag("Player")) return;
  // Set before the switch below, because SetWorld compares against this value and would otherwise
  // hide the world just entered.
  GameMaster::world = worldNumber;
  if (GameController::_instance) GameController::_instance->SetWorld(worldNumber);
  else SetWorld();
}

void LevelController::SetWorld() {
  if (worldNumber != GameMaster::world) {
    SetContentActive(false);
    return;
  }
  SetContentActive(true);
  SetWaterTheme();
  ThemeManager* theme = ThemeManager::_instance;
  if (theme && theme->water) theme->water->SetPosition(waterPos);
}

void LevelController::SetWaterTheme() {
  if (ThemeManager::_instance) ThemeManager::_instance->SetTheme(waterColor, foamColor);
}

void LevelController::SetContentActive(bool active) {
  if (dynamic) dynamic->SetActive(active);
  for (const Ref<Node>& n : content)
    if (n) n->SetActive(active);
}

void LevelController::Reflect(FieldVisitor& v) {
  v.Field("worldNumber", worldNumber);
  v.Field("dynamic", dynamic);
  v.Field("startGround", startGround);
  v.Field("waterColor", waterColor);
  v.Field("foamColor", foamColor);
  v.Field("waterPos", waterPos);
  v.Field("content", content);
}

void LevelController::ReflectMethods(MethodVisitor& v) {
  v.Method("SetWorld", this, &LevelController::SetWorld);
  v.Method("SetWaterTheme", this, &LevelController::SetWaterTheme);
}

/*
 * Hands each component that switches on or off to all the typed lists, and each list adds or drops
 * it only when its type matches.
 */
#include "game/state/FarmIndex.h"

#include "engine/core/Engine.h"
#include "game/buildings/AIBuilding.h"
#include "game/buildings/BuyableObject.h"
#include "game/buildings/LevelController.h"
#include "game/buildings/MasterHouse.h"
#include "game/buildings/Trigger_Open.h"
#include "game/buildings/Trigger_Open_Corn.h"
#include "game/harvest/CartScript.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/CornScript.h"
#include "game/harvest/IdleCornStorage.h"
#include "game/harvest/StorageScript.h"
#include "game/player/WalkArea.h"
#include "game/ui/UpgradeHouse.h"
#include "game/ui/UpgradeTrigger.h"

PEL_REGISTER_SYSTEM(FarmIndex, SystemOrder::scenes + 1);

// Null without a current engine, so check the result before use.
FarmIndex* FarmIndex::Current() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetSystem<FarmIndex>() : nullptr;
}

void FarmIndex::OnComponentEnabled(Component& component) {
  const TypeInfo& type = component.GetTypeInfo();
  // The fold does not stop at a match: each list tests the component for itself.
  std::apply([&](auto&... list) { (list.Add(component, type), ...); }, lists);
}

void FarmIndex::OnComponentDisabled(Component& component) {
  const TypeInfo& type = component.GetTypeInfo();
  // A list that does not hold the component stays unchanged.
  std::apply([&](auto&... list) { (list.Remove(component, type), ...); }, lists);
}

#pragma once
#include <algorithm>
#include <tuple>
#include <vector>

#include "engine/core/EngineSystem.h"

class AIBuilding;
class BuyableObject;
class CartScript;
class Collectibles;
class CornScript;
class IdleCornStorage;
class LevelController;
class MasterHouse;
class StorageScript;
class Trigger_Open;
class Trigger_Open_Corn;
class UpgradeHouse;
class UpgradeTrigger;

// What the farm holds that the autopilot, the quest guide and the tools look for, kept as the
// components switch on and off, so a search costs what there is to choose from instead of a
// walk over the whole scene. Lists hold the active and enabled components of each kind in
// the order they were enabled.
class FarmIndex : public EngineSystem {
 public:
  static FarmIndex* Current();  // the current engine's

  template <class T>
  const std::vector<T*>& All() const { return std::get<List<T>>(lists).items; }

  void OnComponentEnabled(Component& component) override;
  void OnComponentDisabled(Component& component) override;

 private:
  template <class T>
  struct List {
    std::vector<T*> items;
    void Add(Component& c) {
      if (auto* t = ComponentAs<T>(&c)) items.push_back(t);
    }
    // From the back: what goes is mostly what came last (pickups taken off a stack), so a
    // list of a million costs a step, not a scan.
    void Remove(Component& c) {
      auto* t = ComponentAs<T>(&c);
      if (!t) return;
      auto it = std::find(items.rbegin(), items.rend(), t);
      if (it != items.rend()) items.erase(std::next(it).base());
    }
  };
  std::tuple<List<CornScript>, List<Collectibles>, List<StorageScript>, List<Trigger_Open>, List<Trigger_Open_Corn>,
             List<AIBuilding>, List<IdleCornStorage>, List<CartScript>, List<UpgradeHouse>, List<UpgradeTrigger>,
             List<MasterHouse>, List<LevelController>, List<BuyableObject>>
      lists;
};

#pragma once
#include <algorithm>
#include <tuple>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/TypeInfo.h"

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
class WalkArea;

// What the farm holds that the autopilot, the quest guide and the tools look for, kept as the
// components switch on and off, so a search costs what there is to choose from instead of a
// walk over the whole scene. Lists hold the active and enabled components of each kind in
// the order they were enabled.
class FarmIndex : public EngineSystem {
 public:
  static FarmIndex* Current();  // the current engine's

  template <class T>
  const std::vector<T*>& All() const { return std::get<List<T>>(lists).Items(); }

  void OnComponentEnabled(Component& component) override;
  void OnComponentDisabled(Component& component) override;

 private:
  template <class T>
  struct List {
    std::vector<T*> items;  // null where one went from the middle, until the next read
    size_t holes = 0;
    size_t firstLive = 0;  // no live entry before this index

    // Every list asks the one class record read for the component.
    void Add(Component& c, const TypeInfo& type) {
      if (T* t = ComponentAs<T>(c, type)) items.push_back(t);
    }
    // Searched from both ends at once: what goes is mostly what came last (pickups taken off
    // a stack) or what came first (a restored stack switched off oldest-first), so a list of
    // a million costs a step, not a scan. A gap in the middle is closed on the next read.
    void Remove(Component& c, const TypeInfo& type) {
      T* t = ComponentAs<T>(c, type);
      if (!t) return;
      size_t lo = firstLive, hi = items.size();
      while (lo < hi && items[hi - 1] != t && items[lo] != t) {
        --hi;
        ++lo;
      }
      if (lo >= hi) return;  // not listed
      const size_t at = items[hi - 1] == t ? hi - 1 : lo;
      if (at + 1 == items.size()) {
        items.pop_back();
      } else {
        items[at] = nullptr;
        ++holes;
      }
      while (firstLive < items.size() && items[firstLive] == nullptr) ++firstLive;
    }
    const std::vector<T*>& Items() {
      if (holes > 0) {
        std::erase(items, nullptr);
        holes = 0;
        firstLive = 0;
      }
      return items;
    }
  };
  mutable std::tuple<List<CornScript>, List<Collectibles>, List<StorageScript>, List<Trigger_Open>, List<Trigger_Open_Corn>,
             List<AIBuilding>, List<IdleCornStorage>, List<CartScript>, List<UpgradeHouse>, List<UpgradeTrigger>,
             List<MasterHouse>, List<LevelController>, List<BuyableObject>, List<WalkArea>>
      lists;
};

#pragma once
#include <cstdint>
#include <string>

#include "game/ui/UpgradeModel.h"

// Everything the upgrade windows know about one upgrade: its name, texts, the level
// field of the game state that a purchase raises, and the constants of its price.
struct UpgradeEntry {
  UpgradeModel model;
  const char* name;         // the enumeration name, as analytics events spell it
  const char* title;
  const char* description;  // shown by the upgrade panel only
  int32_t* level;           // a class-wide level field of GameMaster
  int panelBase;            // B of the price rule in the upgrade panel
  int houseBase;            // B in the upgrade house panel
  int step;                 // D of the price rule; 0: no step, the price is level x base
  bool needsIdleCorn;       // locked in the upgrade panel until an idle corn storage was active
  bool needsWorker;         // locked in the upgrade panel until a worker house was active
};

// The table of the nine upgrades and the price rule both upgrade windows use.
class UpgradeCatalogue {
 public:
  static constexpr int outsidePrice = 100;  // what a value outside the enumeration costs

  static const UpgradeEntry* Find(UpgradeModel model);  // null outside the enumeration

  // level x base x (level / step + 1), division truncating toward zero; level x base when
  // `step` is 0. Levels are 32-bit and have no highest value, so the product is worked out
  // in 64 bits and held at INT32_MAX (or INT32_MIN) instead of wrapping round.
  static int32_t Price(int32_t level, int base, int step);

  static int32_t PanelPrice(UpgradeModel model);  // at the current level, upgrade panel constants
  static int32_t HousePrice(UpgradeModel model);  // the same with the upgrade house constants

  // Raises the level field of `model` by one; false for a value outside the enumeration or a
  // level already at its highest (the save table's bound, which a save never goes past).
  static bool RaiseLevel(UpgradeModel model);
  // Whether `model` has no next level to sell: at its highest, or outside the enumeration.
  static bool IsAtHighest(UpgradeModel model);

  // Whether the upgrade panel shows `model` locked, from the two unlock flags of the state.
  static bool IsLockedInPanel(const UpgradeEntry& entry);

  static std::string EventName(UpgradeModel model);  // "RV_Up_" + name; "" outside
};

/*
 * Holds the one table of upgrades and answers questions of lookup, price, limit and lock from it.
 * Each entry points at a level field of GameMaster, so prices follow the game state without a copy
 * here. Functions that take an UpgradeModel go through Find and give their own fallback when it
 * returns null. RaiseLevel changes only the level; refreshing the windows and saving are left to
 * its caller.
 */
#include "game/ui/UpgradeCatalogue.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include "engine/math/Saturating.h"
#include "game/state/GameMaster.h"
#include "game/state/SaveTable.h"

namespace {

using GM = GameMaster;

// Find uses the enumeration value as the index, so each row must stand at the position of its
// model. The three numbers are panelBase, houseBase and step; the two flags are needsIdleCorn and
// needsWorker. A row left out would be filled with zeros, and its null `level` would be
// dereferenced by the price functions.
const std::array<UpgradeEntry, upgradeModelCount> entries{{
    {UpgradeModel::punchPower, "punchPower", "Hit Power", "> Increase Hit Damage!", &GM::lvl_PunchPower, 200, 90, 11,
     false, false},
    {UpgradeModel::playerSpeed, "playerSpeed", "Speed", "> Increase Player Speed!", &GM::lvl_PlayerSpeed, 300, 300, 11,
     false, false},
    {UpgradeModel::magnet, "magnet", "Magnet", "> Collect Corn On Hit!", &GM::lvl_magnet, 500, 500, 20, false, false},
    {UpgradeModel::idleCornSpeed, "idleCornSpeed", "Storage Production", "> Increase The Storage Production!",
     &GM::lvl_IdleCornSpeed, 500, 500, 20, true, false},
    {UpgradeModel::idleCornMax, "idleCornMax", "Storage Max", "> Increase Storage Capacity!", &GM::lvl_IdleCornMax, 400,
     400, 40, true, false},
    {UpgradeModel::workerSpeed, "workerSpeed", "Worker Speed", "> Increase Worker Speed!", &GM::lvl_workerSpeed, 300,
     300, 11, false, true},
    {UpgradeModel::workerMax, "workerMax", "Worker Max", "> Increase The Worker Capacity!", &GM::lvl_workerMax, 200, 200,
     20, false, true},
    {UpgradeModel::workerPower, "workerPower", "Worker Power", "> Increase Worker Punch Power!", &GM::lvl_workerPower,
     200, 200, 11, false, true},
    {UpgradeModel::workerHouseMax, "workerHouseMax", "Labor House Max", "> Increase The Worker House Capacity!",
     &GM::lvl_workerHouseMax, 400, 400, 0, false, true},
}};

}  // namespace

const UpgradeEntry* UpgradeCatalogue::Find(UpgradeModel model) {
  const auto index = static_cast<int32_t>(model);
  if (index < 0 || index >= upgradeModelCount) return nullptr;
  return &entries[static_cast<size_t>(index)];
}

// With base 200 and step 11, level 10 costs 10 x 200 x 1 = 2000 and level 11 costs 11 x 200 x 2 =
// 4400: the price jumps at each multiple of the step. Level 0 costs nothing.
int32_t UpgradeCatalogue::Price(int32_t level, int base, int step) {
  // The cast comes before the multiplication; widening the finished product would be too late, as
  // it would already have overflowed in 32 bits.
  const int64_t perLevel = static_cast<int64_t>(level) * base;
  // Also keeps a zero step away from the division below.
  if (step <= 0) return Saturating::ToInt(perLevel);
  return Saturating::Mul(perLevel, static_cast<int64_t>(level / step) + 1);
}

int32_t UpgradeCatalogue::PanelPrice(UpgradeModel model) {
  const UpgradeEntry* entry = Find(model);
  return entry ? Price(*entry->level, entry->panelBase, entry->step) : outsidePrice;
}

int32_t UpgradeCatalogue::HousePrice(UpgradeModel model) {
  const UpgradeEntry* entry = Find(model);
  return entry ? Price(*entry->level, entry->houseBase, entry->step) : outsidePrice;
}

bool UpgradeCatalogue::IsAtHighest(UpgradeModel model) {
  const UpgradeEntry* entry = Find(model);
  // A missing entry counts as at its highest, and the test for it comes first so that `level` is
  // not read through null. RaiseLevel relies on this when it dereferences Find without a test of
  // its own.
  return !entry || *entry->level >= SaveTable::Highest(entry->level);
}

bool UpgradeCatalogue::RaiseLevel(UpgradeModel model) {
  if (IsAtHighest(model)) return false;
  *Find(model)->level += 1;
  return true;
}

bool UpgradeCatalogue::IsLockedInPanel(const UpgradeEntry& entry) {
  // The two needs are checked separately, and an entry with neither flag, such as magnet, is never
  // locked.
  return (entry.needsIdleCorn && !GameMaster::isIdleCornUnlocked) || (entry.needsWorker && !GameMaster::isWorkerUnlocked);
}

std::string UpgradeCatalogue::EventName(UpgradeModel model) {
  const UpgradeEntry* entry = Find(model);
  return entry ? std::string("RV_Up_") + entry->name : std::string();
}

#include "game/ui/UpgradeCatalogue.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include "game/state/GameMaster.h"

namespace {

using GM = GameMaster;

const std::array<UpgradeEntry, upgradeModelCount> entries{{
    {UpgradeModel::punchPower, "punchPower", "Hit Power", "> Increase Hit Damage!", &UpgradeImages::playerPower,
     &GM::lvl_PunchPower, 200, 90, 11, false, false},
    {UpgradeModel::playerSpeed, "playerSpeed", "Speed", "> Increase Player Speed!", &UpgradeImages::playerSpeed,
     &GM::lvl_PlayerSpeed, 300, 300, 11, false, false},
    {UpgradeModel::magnet, "magnet", "Magnet", "> Collect Corn On Hit!", &UpgradeImages::magnet, &GM::lvl_magnet, 500,
     500, 20, false, false},
    {UpgradeModel::idleCornSpeed, "idleCornSpeed", "Storage Production", "> Increase The Storage Production!",
     &UpgradeImages::idleCornSpeed, &GM::lvl_IdleCornSpeed, 500, 500, 20, true, false},
    {UpgradeModel::idleCornMax, "idleCornMax", "Storage Max", "> Increase Storage Capacity!",
     &UpgradeImages::idleCornMax, &GM::lvl_IdleCornMax, 400, 400, 40, true, false},
    {UpgradeModel::workerSpeed, "workerSpeed", "Worker Speed", "> Increase Worker Speed!", &UpgradeImages::workerSpeed,
     &GM::lvl_workerSpeed, 300, 300, 11, false, true},
    {UpgradeModel::workerMax, "workerMax", "Worker Max", "> Increase The Worker Capacity!", &UpgradeImages::workerMax,
     &GM::lvl_workerMax, 200, 200, 20, false, true},
    {UpgradeModel::workerPower, "workerPower", "Worker Power", "> Increase Worker Punch Power!",
     &UpgradeImages::workerPower, &GM::lvl_workerPower, 200, 200, 11, false, true},
    {UpgradeModel::workerHouseMax, "workerHouseMax", "Labor House Max", "> Increase The Worker House Capacity!",
     &UpgradeImages::workerHouseMax, &GM::lvl_workerHouseMax, 400, 400, 0, false, true},
}};

constexpr int64_t priceMax = std::numeric_limits<int32_t>::max();
constexpr int64_t priceMin = std::numeric_limits<int32_t>::min();

int32_t Clamped(int64_t value) { return static_cast<int32_t>(std::clamp(value, priceMin, priceMax)); }

// a x b held inside the 32-bit range; |a| and |b| stay below 2^42, so the test itself
// cannot overflow.
int32_t ClampedProduct(int64_t a, int64_t b) {
  if (a == 0 || b == 0) return 0;
  const bool negative = (a < 0) != (b < 0);
  const int64_t bound = negative ? -priceMin : priceMax;
  if (std::abs(a) > bound / std::abs(b)) return negative ? static_cast<int32_t>(priceMin) : static_cast<int32_t>(priceMax);
  return Clamped(a * b);
}

}  // namespace

const UpgradeEntry* UpgradeCatalogue::Find(UpgradeModel model) {
  const auto index = static_cast<int32_t>(model);
  if (index < 0 || index >= upgradeModelCount) return nullptr;
  return &entries[static_cast<size_t>(index)];
}

int32_t UpgradeCatalogue::Price(int32_t level, int base, int step) {
  const int64_t perLevel = static_cast<int64_t>(level) * base;
  if (step <= 0) return Clamped(perLevel);
  return ClampedProduct(perLevel, static_cast<int64_t>(level / step) + 1);
}

int32_t UpgradeCatalogue::PanelPrice(UpgradeModel model) {
  const UpgradeEntry* entry = Find(model);
  return entry ? Price(*entry->level, entry->panelBase, entry->step) : outsidePrice;
}

int32_t UpgradeCatalogue::HousePrice(UpgradeModel model) {
  const UpgradeEntry* entry = Find(model);
  return entry ? Price(*entry->level, entry->houseBase, entry->step) : outsidePrice;
}

bool UpgradeCatalogue::RaiseLevel(UpgradeModel model) {
  const UpgradeEntry* entry = Find(model);
  if (!entry || *entry->level == std::numeric_limits<int32_t>::max()) return false;
  *entry->level += 1;
  return true;
}

bool UpgradeCatalogue::IsLockedInPanel(const UpgradeEntry& entry) {
  return (entry.needsIdleCorn && !GameMaster::isIdleCornUnlocked) || (entry.needsWorker && !GameMaster::isWorkerUnlocked);
}

std::string UpgradeCatalogue::EventName(UpgradeModel model) {
  const UpgradeEntry* entry = Find(model);
  return entry ? std::string("RV_Up_") + entry->name : std::string();
}

#pragma once
#include <array>
#include <string>

#include "engine/core/Reflection.h"
#include "game/ui/UpgradeModel.h"

// What the scene calls each upgrade's icon ("images.<field>") and the picture it shows when
// the scene names none, in the order of UpgradeModel.
struct UpgradeIcon {
  UpgradeModel model;
  const char* field;
  const char* picture;
};

inline constexpr std::array<UpgradeIcon, upgradeModelCount> upgradeIcons{{
    {UpgradeModel::punchPower, "playerPower", "icon_fist"},
    {UpgradeModel::playerSpeed, "playerSpeed", "icon_speed"},
    {UpgradeModel::magnet, "magnet", "icon_magnet"},
    {UpgradeModel::idleCornSpeed, "idleCornSpeed", "icon_corn_speed"},
    {UpgradeModel::idleCornMax, "idleCornMax", "icon_corn_max"},
    {UpgradeModel::workerSpeed, "workerSpeed", "icon_worker_speed"},
    {UpgradeModel::workerMax, "workerMax", "icon_workers"},
    {UpgradeModel::workerPower, "workerPower", "icon_worker_power"},
    {UpgradeModel::workerHouseMax, "workerHouseMax", "icon_house_max"},
}};

// A new upgrade leaves its entry empty until it is given a field and a picture.
constexpr bool EveryUpgradeHasAnIcon() {
  for (size_t i = 0; i < upgradeIcons.size(); ++i) {
    const UpgradeIcon& icon = upgradeIcons[i];
    if (static_cast<size_t>(icon.model) != i || !icon.field || !icon.picture) return false;
    if (icon.field[0] == '\0' || icon.picture[0] == '\0') return false;
  }
  return true;
}
static_assert(EveryUpgradeHasAnIcon(), "every upgrade needs an entry in upgradeIcons, in model order");

// The icons of the upgrades, as sprite names, one per upgrade; one record is embedded in each
// upgrade window and filled in the scene.
struct UpgradeImages {
  std::array<std::string, upgradeModelCount> sprites = DefaultSprites();

  std::string& operator[](UpgradeModel model) { return sprites.at(static_cast<size_t>(model)); }
  const std::string& operator[](UpgradeModel model) const { return sprites.at(static_cast<size_t>(model)); }

  // Lists the fields under `prefix` + "." + field name ("images.magnet"), as scene data of
  // the component that embeds the record.
  void Reflect(FieldVisitor& v, const std::string& prefix);

  static std::array<std::string, upgradeModelCount> DefaultSprites();
};

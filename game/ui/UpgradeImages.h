#pragma once
#include <string>

#include "engine/core/Reflection.h"

// The icons of the nine upgrades, as sprite names; one record is embedded in each upgrade
// window and filled in the scene. The field order is not the order of UpgradeModel: the
// catalogue maps each upgrade to its field by name.
struct UpgradeImages {
  std::string playerPower;
  std::string playerSpeed;
  std::string idleCornSpeed;
  std::string idleCornMax;
  std::string workerSpeed;
  std::string workerMax;
  std::string workerPower;
  std::string workerHouseMax;
  std::string magnet;

  // Lists the fields under `prefix` + "." + field name ("images.magnet"), as scene data of
  // the component that embeds the record.
  void Reflect(FieldVisitor& v, const std::string& prefix);
};

#include "game/ui/UpgradeImages.h"

void UpgradeImages::Reflect(FieldVisitor& v, const std::string& prefix) {
  // The visitor keeps the name pointer only for the call, so a local string is enough.
  auto field = [&](const char* name, std::string& member) {
    const std::string key = prefix + "." + name;
    v.Field(key.c_str(), member);
  };
  field("playerPower", playerPower);
  field("playerSpeed", playerSpeed);
  field("idleCornSpeed", idleCornSpeed);
  field("idleCornMax", idleCornMax);
  field("workerSpeed", workerSpeed);
  field("workerMax", workerMax);
  field("workerPower", workerPower);
  field("workerHouseMax", workerHouseMax);
  field("magnet", magnet);
}

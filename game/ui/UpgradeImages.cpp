#include "game/ui/UpgradeImages.h"

void UpgradeImages::Reflect(FieldVisitor& v, const std::string& prefix) {
  // The visitor keeps the name pointer only for the call, so a local string is enough.
  for (const UpgradeIcon& icon : upgradeIcons) {
    const std::string key = prefix + "." + icon.field;
    v.Field(key.c_str(), (*this)[icon.model]);
  }
}

std::array<std::string, upgradeModelCount> UpgradeImages::DefaultSprites() {
  std::array<std::string, upgradeModelCount> sprites;
  for (const UpgradeIcon& icon : upgradeIcons) sprites.at(static_cast<size_t>(icon.model)) = icon.picture;
  return sprites;
}

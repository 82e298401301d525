/*
 * Checks that picture names used by upgrade icons and by other pictures resolve in the registry,
 * where a missing one would make Find return null.
 */
#include <gtest/gtest.h>

#include "engine/ui/Pictures.h"
#include "game/ui/UpgradeImages.h"

namespace {

// Every upgrade's icon is drawn, and every picture drawn inside another exists.
TEST(GamePictures, EveryUpgradeIconAndEveryInnerPictureIsRegistered) {
  for (const UpgradeIcon& icon : upgradeIcons) EXPECT_NE(Pictures::Find(icon.picture), nullptr) << icon.field;
  for (const std::string& name : Pictures::Names()) {
    for (const Pictures::Mark& mark : *Pictures::Find(name)) {
      // Only marks of this kind refer to another picture, so the others are skipped.
      if (mark.kind != Pictures::Kind::picture) continue;
      EXPECT_NE(Pictures::Find(mark.name), nullptr) << name << " > " << mark.name;
    }
  }
  EXPECT_EQ(UpgradeImages{}[UpgradeModel::magnet], "icon_magnet") << "a window the scene gives no icons shows these";
}

}  // namespace

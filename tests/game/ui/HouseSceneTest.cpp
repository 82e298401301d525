/*
 * Checks the upgrade shops and the settings menu in the game scene that GameSceneFixture loads.
 * Each test calls Start first, which runs one frame and takes the shop panel from WindowManager.
 * The tests then call the trigger handlers and Button::Click directly, so no walking or touch is
 * simulated. Outcomes are read both from the widgets and from the static fields of GameMaster and
 * AudioListener, which shows that the scene's buttons are bound to the game state.
 */
#include <unistd.h>

#include <string>
#include <gtest/gtest.h>

#include "tests/support/GameSceneFixture.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/CameraScript.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/SettingIcon.h"
#include "game/ui/UpgradeButton.h"
#include "game/ui/UpgradeButtonPanel.h"
#include "game/ui/UpgradeTrigger.h"
#include "game/ui/WindowManager.h"

namespace {

using M = UpgradeModel;

// The game scene as the game loads it: the upgrade shops, their panel and the settings menu.
class HouseScene : public GameSceneFixture {
 protected:
  HouseScene() : GameSceneFixture("house-scene") {}
  void Start() {
    ASSERT_EQ(error, std::nullopt);
    engine.Frame(1.0f / 60.0f);
    ASSERT_NE(WindowManager::_instance, nullptr);
    shop = WindowManager::_instance->upgradeButtonPanel.Get();
    ASSERT_NE(shop, nullptr);
  }
  // The trigger sits on the shop's Entrance child, not on the shop node. A missing node and a
  // missing component both give null.
  UpgradeTrigger* House(const std::string& path) const {
    Node* n = FindNode(path + "/Entrance");
    return n ? n->GetComponent<UpgradeTrigger>() : nullptr;
  }
  Collider& PlayerBody() const { return *FindNode("Player")->GetComponentInChildren<Collider>(); }
  void Run(float seconds) {
    // The margin of 1e-4 absorbs rounding in the summed steps: 0.7 s is 42 frames, and a sum that
    // ends just under 0.7 must not start a 43rd.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 60.0f) engine.Frame(1.0f / 60.0f);
  }

  UpgradeButtonPanel* shop = nullptr;
};

TEST_F(HouseScene, TwoShopsOfferTheirOwnUpgradesThroughAClosedPanelOfThreeSlots) {
  Start();
  EXPECT_FALSE(shop->node->IsActiveInHierarchy());
  ASSERT_EQ(shop->buttons.size(), 3u);
  for (const Ref<UpgradeButton>& slot : shop->buttons) {
    ASSERT_TRUE(slot);
    ASSERT_TRUE(slot->levelHolder && slot->buyBtn && slot->amountTxt && slot->title && slot->levelTxt);
    EXPECT_EQ(slot->levelHolder->GetParent(), slot->node) << "each slot holds its own parts";
  }
  UpgradeTrigger* east = House("UpgradeShopEast");
  UpgradeTrigger* north = House("UpgradeShopNorth");
  ASSERT_TRUE(east && north);
  EXPECT_EQ(east->models, (std::vector<M>{M::punchPower, M::playerSpeed, M::magnet}));
  EXPECT_EQ(north->models, (std::vector<M>{M::idleCornSpeed, M::idleCornMax}));
  EXPECT_EQ(east->house.Get(), FindNode("UpgradeShopEast/Building"));
  EXPECT_EQ(east->house->LocalScale(), glm::vec3(1.0f));
}

TEST_F(HouseScene, WalkingIntoAShopShowsItsOfferAndTheBoundButtonBuys) {
  Start();
  GameMaster::money = 1000;
  House("UpgradeShopEast")->OnTriggerEnter(PlayerBody());
  ASSERT_TRUE(shop->node->IsActiveInHierarchy());
  UpgradeButton& power = *shop->buttons[0];
  EXPECT_EQ(power.title->text, "Hit Power");
  EXPECT_EQ(power.amountTxt->text, "$90");
  EXPECT_EQ(power.upgradeImg->sprite, "icon_fist");
  // The click takes the $90 shown, 1000 - 90 = 910, and the open slot redraws at once with the
  // price of the next level.
  EXPECT_TRUE(power.buyBtn->Click());
  EXPECT_EQ(GameMaster::lvl_PunchPower, 2);
  EXPECT_EQ(GameMaster::money, 910);
  EXPECT_EQ(power.amountTxt->text, "$180");
  House("UpgradeShopEast")->OnTriggerExit(PlayerBody());
  // Both shops fill the same panel. North offers two upgrades, so slot 1 now holds its second one
  // and slot 2, used by the east shop before, has to be hidden.
  House("UpgradeShopNorth")->OnTriggerEnter(PlayerBody());
  EXPECT_EQ(shop->buttons[1]->title->text, "Storage Max");
  EXPECT_FALSE(shop->buttons[2]->node->IsActiveInHierarchy());
}

TEST_F(HouseScene, TheSettingsButtonUnfoldsTheTogglesAndTheSoundToggleMutes) {
  Start();
  auto* menu = engine.FindObjectOfType<SettingIcon>();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->settingIcon && menu->vibIcon && menu->sfxIcon && menu->sfx && menu->vibrate);
  EXPECT_EQ(menu->settingIcon->LocalScale(), glm::vec3(1.0f));
  // A scale of zero is how the folded menu hides its toggles.
  EXPECT_EQ(menu->vibIcon->LocalScale(), glm::vec3(0.0f));
  EXPECT_EQ(menu->sfx->color, menu->onColor);
  EXPECT_TRUE(menu->settingIcon->GetComponent<Button>()->Click());
  // The next check compares the scale exactly, so the run has to outlast the unfolding.
  Run(0.7f);
  EXPECT_EQ(menu->sfxIcon->LocalScale(), glm::vec3(1.0f));
  EXPECT_TRUE(menu->sfxIcon->GetComponent<Button>()->Click());
  EXPECT_FALSE(GameMaster::sfx);
  EXPECT_EQ(menu->sfx->color, menu->offColor);
  // One click on the sound toggle has to change three things together: the saved flag, the icon
  // colour and the listener's volume.
  EXPECT_EQ(AudioListener::volume, 0.0f);
  EXPECT_TRUE(menu->vibIcon->GetComponent<Button>()->Click());
  EXPECT_FALSE(GameMaster::vibration);
}

}  // namespace

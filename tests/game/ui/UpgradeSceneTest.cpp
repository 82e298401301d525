/*
 * Checks the upgrade panel as the real game scene lays it out and binds it, where a wrong
 * reference or size in the scene data would show. The fixture loads the scene while it is
 * constructed, so each test first makes sure that loading gave no error, then runs a frame before
 * using the window manager. Opening the panel and running another frame gives the rows that the
 * later tests measure and click.
 */
#include <unistd.h>

#include <string>
#include <gtest/gtest.h>

#include "tests/support/GameSceneFixture.h"

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/player/CameraScript.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/buildings/Buyable_Building.h"
#include "game/ui/UpgradeHouse.h"
#include "game/ui/UpgradeLine.h"
#include "game/ui/UpgradePanel.h"
#include "game/ui/WindowManager.h"

namespace {

class UpgradeScene : public GameSceneFixture {
 protected:
  UpgradeScene() : GameSceneFixture("upgrade-scene") {}
  // Null when there is no window manager or it has no panel, so a test can fail cleanly on the
  // pointer.
  UpgradePanel* Panel() const { return WindowManager::_instance ? WindowManager::_instance->upgradePanel.Get() : nullptr; }
};

TEST_F(UpgradeScene, TheGameSceneHasAClosedUpgradePanelAndAnUpgradeHouseForSale) {
  ASSERT_EQ(error, std::nullopt);
  engine.Frame(1.0f / 60.0f);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_FALSE(Panel()->node->IsActiveInHierarchy());
  // Rows are not part of the scene; they appear when the panel is first opened.
  EXPECT_TRUE(Panel()->lines.empty());
  Node* house = FindNode("UpgradeHouse");
  ASSERT_NE(house, nullptr);
  auto* sale = house->GetComponent<Buyable_Building>();
  ASSERT_NE(sale, nullptr);
  EXPECT_GT(sale->coinToOpen, 0) << "a new game buys it";
  EXPECT_NE(house->GetComponentInChildren<UpgradeHouse>(true), nullptr);
}

TEST_F(UpgradeScene, OpeningListsOneRowPerUpgradeOneBelowTheOther) {
  ASSERT_EQ(error, std::nullopt);
  engine.Frame(1.0f / 60.0f);
  WindowManager::_instance->ShowUpgradePanel();
  engine.Frame(1.0f / 60.0f);
  UpgradePanel& panel = *Panel();
  ASSERT_EQ(panel.lines.size(), static_cast<size_t>(upgradeModelCount));
  const LocalRect area = panel.holder->GetComponent<UIRect>()->ScreenBounds();
  // Here y grows upwards. The first row may stick out half a unit above the list; after that each
  // row's top must not be above the bottom of the row before it.
  float previousBottom = area.Max().y + 0.5f;
  for (const Ref<UpgradeLine>& line : panel.lines) {
    const LocalRect row = line->node->GetComponent<UIRect>()->ScreenBounds();
    EXPECT_LE(row.Max().y, previousBottom) << line->node->name << " overlaps the row above";
    EXPECT_GE(row.min.y, area.min.y - 0.5f) << line->node->name << " leaves the list";
    previousBottom = row.min.y;
  }
  EXPECT_EQ(panel.lines[0]->title->text, "Hit Power");
}

TEST_F(UpgradeScene, TheBoundBuyButtonBuysALevel) {
  ASSERT_EQ(error, std::nullopt);
  engine.Frame(1.0f / 60.0f);
  GameMaster::money = 1000;
  WindowManager::_instance->ShowUpgradePanel();
  engine.Frame(1.0f / 60.0f);
  UpgradeLine& speed = *Panel()->lines[1];
  ASSERT_TRUE(speed.buyBtn);
  // Goes through the button's binding in the scene instead of calling BuyLine(). Row 1 is
  // playerSpeed: 1000 - 300 leaves 700, and level 2 costs 2 x 300 = 600.
  EXPECT_TRUE(speed.buyBtn->Click());
  EXPECT_EQ(GameMaster::lvl_PlayerSpeed, 2);
  EXPECT_EQ(GameMaster::money, 700);
  EXPECT_EQ(speed.amountTxt->text, "$600");
}

}  // namespace

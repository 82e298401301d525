/*
 * Plays the loaded game scene through its master houses: the player's collider entering a house
 * opens one shared panel, and the panel's rows teach the styles. The scene is loaded by the
 * fixture, so each test first checks its load error and then runs one frame before it touches the
 * panel, the controller or a house. Entering hands the house to the panel as its master, and
 * closing drops the movement lock again. Rank, money and the learnt style are statics of
 * GameMaster, set by a test before it walks in.
 */
#include <unistd.h>

#include <string>
#include <gtest/gtest.h>

#include "tests/support/GameSceneFixture.h"

#include <filesystem>
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/buildings/MasterHouse.h"
#include "game/player/CameraScript.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/MasterLine.h"
#include "game/ui/MasterPanel.h"
#include "game/ui/WindowManager.h"

namespace {

class MasterScene : public GameSceneFixture {
 protected:
  MasterScene() : GameSceneFixture("master-scene") {}
  // Gives null while there is no window manager, so a test can assert on the panel instead of
  // crashing.
  MasterPanel* Panel() const { return WindowManager::_instance ? WindowManager::_instance->masterPanel.Get() : nullptr; }
  Node* Player() const { return GameController::_instance->mainPlayer.Get(); }
  // Calls the trigger handler directly with the player's collider, so the player need not stand at
  // the house.
  void Enter(MasterHouse& house) { house.OnTriggerEnter(*Player()->GetComponent<Collider>()); }
};

TEST_F(MasterScene, TheGameSceneHasAClosedMasterPanelWithEightStylesInRankOrder) {
  ASSERT_EQ(error, std::nullopt);
  engine.Frame(1.0f / 60.0f);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_FALSE(Panel()->node->IsActiveInHierarchy());
  ASSERT_EQ(Panel()->lines.size(), 8u);
  // Starts below the first row's rank and moves up with each row, so equal ranks in a row pass and
  // only a drop fails.
  int rank = 0;
  for (const Ref<MasterLine>& line : Panel()->lines) {
    ASSERT_TRUE(line && line->btnHolder && line->learnTxt && line->rankTxt && line->openHolder && line->rankHolder);
    EXPECT_GE(line->rankToOpen, rank);
    rank = line->rankToOpen;
  }
  EXPECT_EQ(Panel()->lines[0]->price, 0);
  EXPECT_EQ(Panel()->lines[0]->rankToOpen, 1);  // the default style is offered from the start
}

TEST_F(MasterScene, WalkingInOpensThePanelAndTheRowButtonLearnsTheStyle) {
  ASSERT_EQ(error, std::nullopt);
  engine.Frame(1.0f / 60.0f);
  auto* house = engine.FindObjectOfType<MasterHouse>();
  ASSERT_NE(house, nullptr);
  ASSERT_TRUE(house->anim && house->playerPos && house->camPos);
  EXPECT_EQ(house->anim->CurrentState(0), "1");
  // Set before the panel opens: the second row must be within reach of this rank and money to show
  // its button.
  GameMaster::rank = 2;
  GameMaster::money = 5000;
  Enter(*house);
  engine.Frame(1.0f / 60.0f);
  ASSERT_TRUE(Panel()->node->IsActiveInHierarchy());
  EXPECT_EQ(Panel()->master.Get(), house);
  EXPECT_FALSE(GameController::_instance->allowToMove);
  EXPECT_EQ(house->anim->CurrentState(0), "0");
  MasterLine& oneTwo = *Panel()->lines[1];
  ASSERT_TRUE(oneTwo.btnHolder->IsActiveInHierarchy());
  EXPECT_TRUE(oneTwo.btnHolder->GetComponent<Button>()->Click());
  EXPECT_EQ(GameMaster::masterMove, 1);
  // The price is read from the scene, so the check holds for whatever price the row has up to
  // 5000.
  EXPECT_EQ(GameMaster::money, 5000 - oneTwo.price);
  Node* close = Panel()->node->Find("Card/Close");
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(close->GetComponent<Button>()->Click());
  EXPECT_FALSE(Panel()->node->IsActiveInHierarchy());
  EXPECT_TRUE(GameController::_instance->allowToMove);
  // Learning style 1 also reaches the player's animator, whose state at index 1 becomes "1".
  EXPECT_EQ(Player()->GetComponent<PlayerMovement>()->anim->CurrentState(1), "1");
}

// Each house teaches its own styles: the rows of the others are hidden, so the two houses
// never show the same list (and neither shows all eight).
TEST_F(MasterScene, EachHouseShowsOnlyTheStylesItTeaches) {
  ASSERT_EQ(error, std::nullopt);
  engine.Frame(1.0f / 60.0f);
  const std::vector<MasterHouse*> houses = engine.SceneRoot().GetComponentsInChildren<MasterHouse>(true);
  ASSERT_EQ(houses.size(), 2u);
  std::vector<std::vector<int>> shown;
  for (MasterHouse* house : houses) {
    ASSERT_FALSE(house->styles.empty());
    Player()->SetPosition(house->node->Position());  // walks in: the entrance's trigger opens the panel
    // Here no handler is called by hand: a few frames give the physics time to notice the player
    // in the entrance.
    for (int i = 0; i < 5; ++i) engine.Frame(1.0f / 60.0f);
    ASSERT_TRUE(Panel()->node->IsActiveInHierarchy()) << house->node->Path();
    ASSERT_EQ(Panel()->master.Get(), house);
    std::vector<int> rows;
    for (const Ref<MasterLine>& line : Panel()->lines)
      if (line->node->IsActiveInHierarchy()) rows.push_back(line->number);
    // The comparison covers order too: rows are gathered in panel order, so a house has to list
    // its styles in that same order.
    EXPECT_EQ(rows, house->styles) << house->node->Path();
    shown.push_back(rows);
    // The player leaves and the panel is closed before the next house, so its check cannot pass on
    // a panel left open by this one.
    Player()->SetPosition({0.0f, 0.0f, 0.0f});
    WindowManager::_instance->CloseMasterPanel();
    for (int i = 0; i < 5; ++i) engine.Frame(1.0f / 60.0f);
  }
  EXPECT_NE(shown[0], shown[1]);
}

}  // namespace

/*
 * Checks in the loaded game scene that the player's position decides which world is current.
 * Entering a world switches the worlds' dynamic nodes, the water and GameMaster::world, and the
 * HUD pointer shows only while its target is off screen. The tests move the player by setting its
 * position and then run frames so the components can react. The engine and the load error come
 * from the shared fixture.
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
#include "engine/core/Node.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/buildings/LevelController.h"
#include "game/buildings/ThemeManager.h"
#include "game/player/CameraScript.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/QuestGuide.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowQuestPointer.h"

namespace {

class WorldsScene : public GameSceneFixture {
 protected:
  WorldsScene() : GameSceneFixture("worlds-scene") {}
  void Run(float seconds) {
    // The small margin absorbs rounding in the summed t: for 0.2 s the loop should run four
    // frames, and a sum that ends just under 0.2 must not add a fifth.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f) engine.Frame(0.05f);
  }
};

TEST_F(WorldsScene, TheFarmIsWorldZeroWithTheIslandBesideItAndAQuestPointerOnTheHud) {
  ASSERT_EQ(error, std::nullopt);
  // One frame is run before the controller and theme are read, so the components have had a chance
  // to set themselves up.
  engine.Frame(0.05f);
  GameController* controller = GameController::_instance;
  ASSERT_NE(controller, nullptr);
  ASSERT_EQ(controller->worlds.size(), 2u);
  ASSERT_TRUE(controller->worlds[0] && controller->worlds[1]);
  EXPECT_EQ(controller->worlds[0]->worldNumber, 0);
  EXPECT_EQ(controller->worlds[1]->worldNumber, 1);
  EXPECT_TRUE(controller->worlds[0]->dynamic->IsActiveInHierarchy());
  EXPECT_FALSE(controller->worlds[1]->dynamic->IsActiveInHierarchy());
  EXPECT_TRUE(FindNode("Field0")->IsActiveInHierarchy());
  ASSERT_NE(ThemeManager::_instance, nullptr);
  ASSERT_TRUE(ThemeManager::_instance->waterMat);
  EXPECT_EQ(ThemeManager::_instance->WaterColor(), controller->worlds[0]->waterColor);
  EXPECT_EQ(ThemeManager::_instance->water->Position(), controller->worlds[0]->waterPos);
  // The two colours must differ, or the colour checks could not tell one world from the other.
  EXPECT_NE(controller->worlds[0]->waterColor, controller->worlds[1]->waterColor);

  auto* pointer = engine.FindObjectOfType<WindowQuestPointer>();
  ASSERT_NE(pointer, nullptr);
  ASSERT_TRUE(pointer->pointerRectTransform && pointer->pointerRectTransformChild && pointer->pointerImage);
  EXPECT_EQ(pointer->node->GetComponentInParent<WindowManager>(), WindowManager::_instance);
  // The pointer alone, without the guide that chooses its goals.
  pointer->node->GetComponent<QuestGuide>()->SetEnabled(false);
  pointer->SetTartget(FindNode("Worlds/World1Land/Sign"));
  Run(0.2f);
  EXPECT_TRUE(pointer->pointerRectTransform->node->IsActiveInHierarchy());  // the island is off screen

  // Four units beside the sign brings the target into view, so the arrow has to hide.
  controller->mainPlayer->SetPosition(pointer->target->Position() + glm::vec3(4.0f, 0.0f, 0.0f));
  Run(0.2f);
  EXPECT_FALSE(pointer->pointerRectTransform->node->IsActiveInHierarchy());
}

TEST_F(WorldsScene, WalkingOverTheBridgeEntersTheIslandAndBackEntersTheFarm) {
  ASSERT_EQ(error, std::nullopt);
  engine.Frame(0.05f);
  GameController* controller = GameController::_instance;
  Node* player = controller->mainPlayer.Get();
  ASSERT_NE(player, nullptr);
  // The player is placed at the island's own node instead of being walked across.
  player->SetPosition(controller->worlds[1]->node->Position());
  Run(0.2f);
  EXPECT_EQ(GameMaster::world, 1);
  EXPECT_TRUE(controller->worlds[1]->dynamic->IsActiveInHierarchy());
  // The field is looked up while inactive, so FindNode has to return inactive nodes as well.
  EXPECT_FALSE(FindNode("Field0")->IsActiveInHierarchy());
  EXPECT_EQ(ThemeManager::_instance->water->Position(), controller->worlds[1]->waterPos);

  player->SetPosition(controller->worlds[0]->node->Position());
  // On the way out only the water's position is checked, after 0.2 s. The way back also checks its
  // colour, and allows 3.2 s, or 64 frames, before doing so.
  Run(3.2f);
  EXPECT_EQ(GameMaster::world, 0);
  EXPECT_TRUE(FindNode("Field0")->IsActiveInHierarchy());
  EXPECT_FALSE(controller->worlds[1]->dynamic->IsActiveInHierarchy());
  EXPECT_EQ(ThemeManager::_instance->WaterColor(), controller->worlds[0]->waterColor);
}

}  // namespace

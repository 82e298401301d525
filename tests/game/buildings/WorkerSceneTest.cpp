/*
 * Loads the full game scene and plays one worker cycle in it: a closed house is paid for and
 * opens, then its worker punches crops and brings a load back. Progress is read from the house's
 * seeds list and label and from the worker's own fields. Static game state is reset before loading
 * and again after the test, because it outlives the engine that each test builds.
 */
#include <algorithm>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/ui/WorldText.h"
#include "game/buildings/AIBuilding.h"
#include "game/buildings/AIMovement.h"
#include "game/buildings/Buyable_Building.h"
#include "game/state/GameMaster.h"
#include "tests/game/harvest/HarvestWorld.h"

namespace {

class WorkerScene : public ::testing::Test {
 protected:
  WorkerScene() {
    HarvestWorld::ResetGameState();
    // Stored instead of asserted, since the fatal ASSERT macros cannot be used in a constructor;
    // the test checks it first.
    error = SceneLoader::LoadFile(PELMORA_CONTENT_DIR "/scenes/game.json");
  }
  ~WorkerScene() override { HarvestWorld::ResetGameState(); }
  void Frame() { engine.Frame(1.0f / 60.0f); }
  Engine engine;
  std::optional<std::string> error;
};

// Bought, the house unlocks the worker upgrades; its worker harvests the field next door
// with its own punches and brings the corn home.
TEST_F(WorkerScene, TheBoughtHouseSendsItsWorkerToHarvestAndStoresTheCorn) {
  ASSERT_EQ(error, std::nullopt);
  Node* building = FindNode("Workers/WorkerHouse");
  ASSERT_NE(building, nullptr);
  auto* house = building->GetComponentInChildren<AIBuilding>(true);
  ASSERT_NE(house, nullptr);
  ASSERT_TRUE(house->AI);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(house->node->IsActiveInHierarchy()) << "closed until paid";
  EXPECT_FALSE(GameMaster::isWorkerUnlocked);

  auto* buyable = building->GetComponent<Buyable_Building>();
  buyable->SpendCoinToOpen(buyable->coinToOpen);
  ASSERT_TRUE(buyable->CanOpenNow(true));
  Frame();
  EXPECT_TRUE(GameMaster::isWorkerUnlocked);
  EXPECT_EQ(house->infoTxt->text, "0/" + std::to_string(house->GetMaxCount()));

  AIMovement* worker = house->AI.Get();
  bool punched = false;
  size_t carried = 0;
  // Stops at the first corn stored, or after 7200 frames, which is 120 s of game time, so a stuck
  // worker fails the test instead of hanging it.
  for (int frame = 0; frame < 60 * 120 && house->seeds.empty(); ++frame) {
    Frame();
    punched = punched || worker->punching;
    // Keeps the peak load, so the check does not depend on what is still on its back when the loop
    // ends.
    carried = std::max(carried, worker->cornTransforms.size());
  }
  EXPECT_TRUE(punched);
  EXPECT_EQ(carried, static_cast<size_t>(worker->GetMax())) << "it came home full";
  EXPECT_FALSE(house->seeds.empty()) << "the worker brought corn home";
  EXPECT_EQ(house->infoTxt->text, std::to_string(house->seeds.size()) + "/" + std::to_string(house->GetMaxCount()));
}

}  // namespace

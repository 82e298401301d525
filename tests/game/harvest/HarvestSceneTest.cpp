#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/MeshRenderer.h"
#include "engine/scenefile/SceneLoader.h"
#include "game/harvest/CornHolderScript.h"
#include "game/harvest/CornScript.h"
#include "game/harvest/ParticleManager.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "tests/game/harvest/HarvestWorld.h"

namespace {

class HarvestScene : public ::testing::Test {
 protected:
  HarvestScene() {
    HarvestWorld::ResetGameState();
    GameMaster::lvl_magnet = -10;
    error = SceneLoader::LoadFile(PELMORA_CONTENT_DIR "/scenes/game.json");
  }
  Engine engine;
  std::optional<std::string> error;
};

TEST_F(HarvestScene, TheGameSceneGrowsAPlantOnEveryPlot) {
  ASSERT_EQ(error, std::nullopt);
  engine.Frame(1.0f / 60.0f);
  auto plots = engine.SceneRoot().GetComponentsInChildren<CornHolderScript>();
  ASSERT_FALSE(plots.empty());
  std::set<int> kinds;
  for (CornHolderScript* plot : plots) {
    ASSERT_TRUE(plot->currentCorn);
    EXPECT_EQ(plot->currentCorn->cornMatNum, plot->cornNumber);
    kinds.insert(plot->cornNumber);
  }
  EXPECT_GE(kinds.size(), 3u) << "the first world grows kinds 0 to 2";
  EXPECT_NE(ParticleManager::_instance, nullptr);
}

// Kind 3 loses 4 of its 8 seeds to a blow of 21: a second blow of the same swing would
// take the rest.
// The seed knocked off becomes the pickup's only body: nothing of the pickup template's own
// look sits inside it.
TEST_F(HarvestScene, AKnockedOffPieceIsDrawnAsItsSeedAlone) {
  ASSERT_EQ(error, std::nullopt);
  engine.Frame(1.0f / 60.0f);
  CornScript* plant = engine.SceneRoot().GetComponentsInChildren<CornScript>().front();
  ASSERT_FALSE(plant->seeds.empty());
  Node* seed = plant->seeds.front().Get();
  const auto seedLooks = seed->GetComponentsInChildren<MeshRenderer>();
  Node* pickup = ParticleManager::_instance->CreateCollectible(seed, 2);
  ASSERT_NE(pickup, nullptr);
  EXPECT_EQ(pickup->GetComponentsInChildren<MeshRenderer>(), seedLooks);
}

TEST_F(HarvestScene, ThePlayersJabLandsOneBlowPerSwing) {
  ASSERT_EQ(error, std::nullopt);
  engine.Frame(1.0f / 60.0f);
  PlayerMovement* player = GameController::_instance->mainPlayer->GetComponent<PlayerMovement>();
  Node* plantNode = Instantiate(engine.FindTemplate("CornPlant"));
  plantNode->SetPosition({30, 0, -30});
  auto* plant = plantNode->GetComponent<CornScript>();
  plant->cornMatNum = 3;
  engine.Frame(1.0f / 60.0f);
  player->corns = {plant};
  Animator* anim = player->anim.Get();
  ASSERT_NE(anim, nullptr);
  anim->SetLayerWeight(1, 1.0f);
  ASSERT_TRUE(anim->Play("0", 1, 0.0f));
  anim->Advance(0.3f);  // one pass of the jab at its state speed takes 0.36 s
  EXPECT_EQ(plant->seeds.size(), 4u);
}

}  // namespace

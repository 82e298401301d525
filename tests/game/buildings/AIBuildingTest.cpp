/*
 * Drives a worker house through real physics steps and frames and checks how corn moves from
 * worker to house to player, and when the house sends its worker out again. Corn is carried in
 * plain lists, so most cases count list sizes before and after a known number of steps. Money,
 * levels and unlock flags are static in GameMaster and are shared by everything in the process, so
 * cases that depend on them set them first.
 */
#include <unistd.h>

#include <string>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/ui/WorldText.h"
#include "game/buildings/AIBuilding.h"
#include "game/buildings/AIMovement.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/CornHolderScript.h"
#include "game/harvest/CornScript.h"
#include "engine/physics/BoxCollider.h"
#include "game/player/Grid3D.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameMaster.h"
#include "tests/game/buildings/WorkerWorld.h"
#include "tests/support/TestFiles.h"

namespace {

// The corn the player receives in each physics step of a visit, until the house is empty.
std::vector<int> HandOverSteps(WorkerWorld& world, int stored) {
  world.StoreInHouse(stored);
  // The player is taken away for two steps and brought back, so that the counted steps begin with
  // a new visit.
  world.player->node->SetPosition(glm::vec3(30.0f, 0.0f, 0.0f));
  world.Steps(2);
  world.player->node->SetPosition(glm::vec3(0.0f));
  std::vector<int> steps;
  // The limit of 400 steps ends the loop when a house never empties; the comparison then fails
  // instead of the test hanging.
  while (!world.house->seeds.empty() && steps.size() < 400) {
    const size_t before = world.player->cornTransforms.size();
    world.Steps(1);
    steps.push_back(static_cast<int>(world.player->cornTransforms.size() - before));
  }
  return steps;
}

TEST(AIBuilding, APlayerVisitingASmallStoreTakesItAllInTheFirstStep) {
  WorkerWorld world;
  EXPECT_EQ(HandOverSteps(world, 3), std::vector<int>{3});
  EXPECT_EQ(GameMaster::collectdCorns[0], 3);
  EXPECT_EQ(world.house->infoTxt->text, "0/40");
  // Stored corn is inactive and hangs under the house, so handing it over has to switch it on and
  // move it to the player's grid as well.
  for (const Ref<Node>& corn : world.player->cornTransforms) {
    EXPECT_TRUE(corn->IsActive());
    EXPECT_EQ(corn->GetParent(), world.grid->node);
  }
}

TEST(AIBuilding, HandsOverOnePerStepInTheFirstSecondThenTheLastFewAtOnce) {
  WorkerWorld world;
  // After 25 single pieces 5 are left and one more goes alone; the remaining 4 then go together,
  // 26 + 4 = 30.
  std::vector<int> expected(26, 1);
  expected.push_back(4);
  EXPECT_EQ(HandOverSteps(world, 30), expected);
}

TEST(AIBuilding, HandsOverOneMorePerStepForEverySecondOfTheVisit) {
  WorkerWorld world;
  const std::vector<int> steps = HandOverSteps(world, 300);
  // This must be an ASSERT: the indexes below would read past the end of a shorter list.
  ASSERT_GT(steps.size(), 120u);
  EXPECT_EQ(steps[20], 1);
  EXPECT_EQ(steps[75], 2);
  EXPECT_EQ(steps[120], 3);
}

TEST(AIBuilding, StoresOneCornPerStepUpToItsCapacity) {
  WorkerWorld world(glm::vec3(0.0f), 20);
  GameMaster::lvl_workerHouseMax = 1;
  world.LoadWorker(3);
  world.Steps(1);
  EXPECT_EQ(world.house->seeds.size(), 1u);
  EXPECT_EQ(world.worker->cornTransforms.size(), 2u);
  EXPECT_FALSE(world.house->seeds.back()->IsActive());
  EXPECT_EQ(world.house->seeds.back()->GetParent(), world.house->node);
  // The worker still carries 2, so it now holds 44. The house has 1 and room for 39 more, which
  // leaves 5 with the worker; 60 steps are more than enough at one piece a step.
  world.LoadWorker(42);
  world.Steps(60);
  EXPECT_EQ(world.house->seeds.size(), 40u);
  EXPECT_EQ(world.worker->cornTransforms.size(), 5u);
  EXPECT_EQ(world.house->infoTxt->text, "40/40");
}

TEST(AIBuilding, PastItsStoreLimitTheOldestStoredCornIsSoldAtItsWorth) {
  WorkerWorld world(glm::vec3(0.0f), 200);
  world.house->storeLimit = 10;
  GameMaster::money = 0;
  world.LoadWorker(4, 0);
  world.LoadWorker(11, 3);  // unloaded top first: the kind-3 pieces are stored first
  // 15 pieces arrive for 10 places. The 11 of kind 3 go in first, so the 5 sold are all of that
  // kind, and 6 of them stay with the 4 of kind 0.
  world.Steps(20);
  ASSERT_EQ(world.house->seeds.size(), 10u);
  EXPECT_EQ(GameMaster::money, 5 * 8) << "five of the oldest, kind 3, each worth 8";
  int stored = 0;
  // Counts the nodes under the house too, since a sold piece must leave the scene tree and not
  // only the seeds list.
  for (const auto& child : world.house->node->Children()) stored += child->GetComponent<Collectibles>() != nullptr;
  EXPECT_EQ(stored, 10);
}

TEST(AIBuilding, AnEmptiedWorkerIsIdleAgainAndGetsTheNextPlant) {
  WorkerWorld world(glm::vec3(0.0f));
  CornHolderScript* plot = world.MakePlot(0);
  plot->node->SetPosition(glm::vec3(15.0f, 0.0f, 0.0f));
  world.house->corns = {plot};
  world.LoadWorker(world.worker->GetMax());
  EXPECT_TRUE(world.house->full);
  // One step for each piece, and one more for the house to act on the empty worker.
  world.Steps(world.worker->GetMax() + 1);
  EXPECT_FALSE(world.house->full);
  EXPECT_FALSE(world.house->backToBase);
  EXPECT_FALSE(world.worker->target);
  // Slightly longer than the roughly one second between two chances to send the worker out.
  world.Run(1.1f);
  ASSERT_TRUE(world.worker->target);
  EXPECT_EQ(world.worker->target.Get(), plot->currentCorn->node);
}

TEST(AIBuilding, AWorkerFilledUpInsideTheVolumeCountsAsHomeAndWorksOn) {
  WorkerWorld world(glm::vec3(0.0f));
  CornHolderScript* plot = world.MakePlot(0);
  plot->node->SetPosition(glm::vec3(15.0f, 0.0f, 0.0f));
  world.house->corns = {plot};
  // The worker is already inside the volume before it is loaded, so no new entry can tell the
  // house that it came home full.
  world.Steps(2);
  world.LoadWorker(world.worker->GetMax());
  EXPECT_EQ(world.worker->target.Get(), world.house->basePos.Get());
  world.Steps(world.worker->GetMax() + 1);
  world.Run(1.1f);
  ASSERT_TRUE(world.worker->target);
  EXPECT_EQ(world.worker->target.Get(), plot->currentCorn->node);
}

// The first plot that has a plant and is active, in list order; nothing while busy.
TEST(AIBuilding, SendsTheWorkerToTheFirstUsablePlotAboutOnceASecond) {
  WorkerWorld world;
  CornHolderScript* waiting = world.MakePlot(0);
  CornHolderScript* hidden = world.MakePlot(0);
  CornHolderScript* usable = world.MakePlot(0);
  CornHolderScript* later = world.MakePlot(0);
  world.house->corns = {waiting, hidden, usable, later};
  world.Frame();
  // One plot loses its plant and the next keeps its plant but is inactive, so the third is the
  // first that meets both conditions.
  waiting->DestroyCorn();
  hidden->node->SetActive(false);
  world.Run(0.9f);
  EXPECT_FALSE(world.worker->target);
  world.Run(0.2f);
  ASSERT_TRUE(world.worker->target);
  EXPECT_EQ(world.worker->target.Get(), usable->currentCorn->node);
  // Even with its plot gone from the list, a busy worker keeps its target past the next chance to
  // be sent.
  world.house->corns = {later};
  world.Run(1.5f);
  EXPECT_EQ(world.worker->target.Get(), usable->currentCorn->node);
}

TEST(AIBuilding, AFullHouseSendsNoWork) {
  WorkerWorld world;
  CornHolderScript* plot = world.MakePlot(0);
  world.house->corns = {plot};
  world.StoreInHouse(world.house->GetMaxCount());
  // Long enough for several chances to send the worker, so a missing target is due to the full
  // house and not to asking too early.
  world.Run(3.0f);
  EXPECT_FALSE(world.worker->target);
}

TEST(AIBuilding, AnotherHousesWorkerNeitherStopsNorUnloadsOurs) {
  WorkerWorld world;
  WorkerWorld::Stay(*world.house, *world.workerBody, 3);
  world.LoadWorker(4);
  // Any node will do as a target: it only has to be still set after the trigger calls below, which
  // are made directly on the house.
  world.worker->target = world.plotTemplate;
  world.house->OnTriggerEnter(*world.workerBody);
  WorkerWorld::Stay(*world.house, *world.workerBody, 3);
  EXPECT_TRUE(world.worker->target);
  EXPECT_EQ(world.worker->cornTransforms.size(), 4u);
  EXPECT_TRUE(world.house->seeds.empty());
}

TEST(AIBuilding, FirstActivationUnlocksWorkersAndSavesIt) {
  const auto dir = test_files::FreshDir("worker-unlock");
  {
    // The path has to be set before the first frame, where the unlock is saved. The inner block
    // destroys the world before the path is cleared and the directory removed.
    Application::persistentDataPath = dir.string();
    WorkerWorld world;
    world.engine.CreateNode("GameMaster")->AddComponent<GameMaster>();
    EXPECT_FALSE(GameMaster::isWorkerUnlocked);
    world.Frame();
    EXPECT_TRUE(GameMaster::isWorkerUnlocked);
    EXPECT_EQ(world.house->infoTxt->text, "0/40");
    // Clearing the flag in memory means that only the saved data can make it true again.
    GameMaster::isWorkerUnlocked = false;
    GameMaster::_Instance->Load();
    EXPECT_TRUE(GameMaster::isWorkerUnlocked);
  }
  Application::persistentDataPath.clear();
  std::filesystem::remove_all(dir);
}

}  // namespace

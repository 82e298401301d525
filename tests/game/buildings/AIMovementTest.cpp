/*
 * Checks a harvest worker: how upgrade levels raise its values, when it turns home, which plants
 * and pickups it takes, and how it walks. Each test builds its own WorkerWorld and then drives the
 * worker in one of two ways: by calling its methods and trigger handlers directly, or by running
 * frames and physics steps so that its own updates act. Levels are static members of GameMaster,
 * so a test that depends on one writes it before it asks the worker for anything.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/buildings/AIBuilding.h"
#include "game/buildings/AIMovement.h"
#include "game/buildings/AnimationTrigger.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/CornHolderScript.h"
#include "game/harvest/CornScript.h"
#include "game/player/Grid3DLocal.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameMaster.h"
#include "tests/game/buildings/WorkerWorld.h"

namespace {

struct LevelCase {
  int level;
  float speed;
  int capacity;
  int power;
};

// Runs once per row of the table below; the same level goes into all three upgrades, so one row
// checks speed, capacity and power together.
class WorkerLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(WorkerLevels, GrowTheBaseValues) {
  WorkerWorld world;
  const LevelCase c = GetParam();
  GameMaster::lvl_workerSpeed = c.level;
  GameMaster::lvl_workerMax = c.level;
  GameMaster::lvl_workerPower = c.level;
  // The rows assume a base speed of 3, while a new worker starts at 1, so the base is set before
  // GetSpeed is read.
  world.worker->speed = 3.0f;
  EXPECT_FLOAT_EQ(world.worker->GetSpeed(), c.speed);
  EXPECT_EQ(world.worker->GetMax(), c.capacity);
  EXPECT_EQ(world.worker->GetPower(), c.power);
}

// The rows fit speed + 0.02 per level, 35 + level for capacity and 20 + level for power: level 10
// gives 3 + 0.2 = 3.2, 45 and 30.
INSTANTIATE_TEST_SUITE_P(Table, WorkerLevels,
                         ::testing::Values(LevelCase{1, 3.02f, 36, 21}, LevelCase{10, 3.2f, 45, 30},
                                           LevelCase{50, 4.0f, 85, 70}));

TEST(AIMovement, DefaultsOnConstruction) {
  WorkerWorld world;
  EXPECT_EQ(world.worker->power, 20);
  EXPECT_FLOAT_EQ(world.worker->speed, 1.0f);
  EXPECT_FLOAT_EQ(world.worker->tmpSpeed, 1.0f);
  EXPECT_EQ(world.worker->maxHolder, 30);
}

TEST(AIMovement, TurnsHomeWhenItCarriesItsCapacity) {
  WorkerWorld world;
  GameMaster::lvl_workerMax = 1;
  CornScript* plant = world.MakePlant(0, 8, glm::vec3(30.0f, 0.0f, 0.0f));
  world.worker->SetTarget(plant->node);
  // Capacity at level 1 is 36, so 35 pieces leave one free place and the plant stays the target.
  world.LoadWorker(35);
  EXPECT_FALSE(world.house->full);
  EXPECT_EQ(world.worker->target.Get(), plant->node);
  // The 36th piece fills the worker. Its target changes to the base although it already had one,
  // which a plain SetTarget would have ignored.
  world.LoadWorker(1);
  EXPECT_TRUE(world.house->full);
  EXPECT_TRUE(world.house->backToBase);
  EXPECT_EQ(world.worker->target.Get(), world.house->basePos.Get());
}

TEST(AIMovement, SetTargetIsIgnoredWhileItHasOne) {
  WorkerWorld world;
  Node* first = world.engine.CreateNode("First");
  world.worker->SetTarget(first);
  world.worker->SetTarget(world.house->basePos.Get());
  EXPECT_EQ(world.worker->target.Get(), first);
}

// A worker's blow has its full power, gives no rank progress and never uses the magnet.
TEST(AIMovement, PunchesEveryPlantInReachWithItsPower) {
  WorkerWorld world;
  GameMaster::lvl_workerPower = 4;
  // Set high so that the empty player stack checked below means something: the magnet has every
  // chance to pull seeds there.
  GameMaster::lvl_magnet = 1000;
  CornScript* a = world.MakePlant(0, 60);
  CornScript* b = world.MakePlant(0, 60);
  CornScript* gone = world.MakePlant(0, 60);
  auto* model = world.engine.CreateNode("Model", world.worker->node)->AddComponent<AnimationTrigger>();
  model->_AI = world.worker;
  world.Frame();
  // The destroyed plant sits between the two live ones, so dropping it from the list must not make
  // the blow skip the plant after it.
  world.worker->corns = {a, gone, b};
  Destroy(gone->node);
  world.Frame();
  // Read just before the blow, so that a difference afterwards can only come from the blow itself.
  const int progress = GameMaster::rankProgress;
  ASSERT_TRUE(model->Invoke("Hit3Times"));
  // Power at level 4 is 20 + 4 = 24, so one blow leaves 60 - 24 = 36 seeds on each plant.
  EXPECT_EQ(a->seeds.size(), 36u);
  EXPECT_EQ(b->seeds.size(), 36u);
  EXPECT_EQ(world.worker->corns.size(), 2u);
  EXPECT_TRUE(world.player->cornTransforms.empty());
  EXPECT_EQ(GameMaster::rankProgress, progress);
}

// Enters and exits are counted per plant: two enters make one entry in the list, the first exit
// keeps it and the second removes it. A plant already complete is not taken in at all.
TEST(AIMovement, APlantSeenByBothVolumesIsInReachOnceUntilBothLetItGo) {
  WorkerWorld world;
  CornScript* plant = world.MakePlant(0, 8);
  auto* volume = plant->node->AddComponent<BoxCollider>();
  volume->SetTrigger(true);
  world.worker->OnTriggerEnter(*volume);
  world.worker->OnTriggerEnter(*volume);
  EXPECT_EQ(world.worker->corns.size(), 1u);
  world.worker->OnTriggerExit(*volume);
  EXPECT_EQ(world.worker->corns.size(), 1u);
  world.worker->OnTriggerExit(*volume);
  EXPECT_TRUE(world.worker->corns.empty());
  plant->complete = true;
  world.worker->OnTriggerEnter(*volume);
  EXPECT_TRUE(world.worker->corns.empty());
}

TEST(AIMovement, CatchesPickupsOnlyWhileItHasRoom) {
  WorkerWorld world;
  // One free place is left: the first pickup takes it and fills the house's worker, so the second
  // is refused.
  world.LoadWorker(world.worker->GetMax() - 1);
  Collectibles* caught = world.MakePickup(2);
  Collectibles* missed = world.MakePickup(2);
  auto* volume = caught->node->AddComponent<BoxCollider>();
  auto* other = missed->node->AddComponent<BoxCollider>();
  world.worker->OnTriggerEnter(*volume);
  world.worker->OnTriggerEnter(*other);
  EXPECT_TRUE(caught->done);
  EXPECT_FALSE(missed->done);
  EXPECT_EQ(caught->node->GetParent(), world.worker->box->node);
  EXPECT_EQ(world.worker->cornTransforms.back().Get(), caught->node);
  EXPECT_TRUE(world.house->full);
}

// The catcher reaches far only while the worker punches, so what its blows knock off is
// caught: a pickup lying 0.7 behind it stays on the ground while it idles.
TEST(AIMovement, TheCatcherWidensWhileItPunches) {
  WorkerWorld world;
  // Forty units away, the plant cannot disturb the pickup. It serves only as an entry in the
  // worker's list later on.
  CornScript* plant = world.MakePlant(0, 60, glm::vec3(40.0f, 0.0f, 0.0f));
  Collectibles* pickup = world.MakePickup(0);
  pickup->node->SetPosition(world.worker->node->Position() + glm::vec3(0.0f, 0.0f, -0.7f));
  // With this radius the pickup's near side lies 0.65 from the worker's position, out of the small
  // catcher's reach but inside the wide one's.
  pickup->node->AddComponent<SphereCollider>()->SetRadius(0.05f);
  world.Steps(10);
  EXPECT_FALSE(pickup->done) << "idle, the catcher is small";
  // Filling the list by hand makes the worker punch without any plant near it, so the catcher's
  // size is the one thing that changes.
  world.worker->corns = {plant};
  world.Steps(10);
  EXPECT_TRUE(pickup->done) << "punching, the catcher is wide";
}

TEST(AIMovement, WalksToItsTargetAndStandsWithinOneUnit) {
  WorkerWorld world(glm::vec3(20.0f, 0.0f, 0.0f));
  world.worker->speed = 4.0f;
  Node* goal = world.engine.CreateNode("Goal");
  // The goal is 10 units off and half a unit higher. The height would tilt the worker if it faced
  // the goal directly; the last check demands that it stays upright.
  goal->SetPosition(glm::vec3(20.0f, 0.5f, 10.0f));
  world.worker->SetTarget(goal);
  world.Run(0.5f);
  // Half a second in, the worker is still gathering speed: it moves, but below its full speed.
  const float early = world.worker->tmpSpeed;
  EXPECT_GT(early, 0.5f);
  EXPECT_LT(early, world.worker->GetSpeed());
  world.Run(5.0f);
  // The distance includes the difference in height, so the worker has to stop closer than one unit
  // on the ground if it stays below the goal.
  const float d = glm::distance(world.worker->node->Position(), goal->Position());
  EXPECT_LT(d, 1.0f);
  EXPECT_LT(world.worker->tmpSpeed, 0.1f);
  EXPECT_NEAR(world.worker->node->EulerAngles().x, 0.0f, 1e-3f);
}

// The player finishes the plant the worker walks to: once it is gone the worker stands,
// and the next search gives it the plot's next plant or nothing.
TEST(AIMovement, StopsWhenItsPlantIsFinishedByThePlayer) {
  WorkerWorld world;
  CornHolderScript* plot = world.MakePlot(0, 4);
  // The test never calls SetTarget: giving the plot to the house is what lets the worker's own
  // search find the plant within the 1.1 seconds run.
  world.house->corns = {plot};
  world.Run(1.1f);
  ASSERT_TRUE(world.worker->target);
  plot->currentCorn->GetHit(10, true);
  world.Run(1.1f);
  EXPECT_FALSE(world.worker->target);
  EXPECT_FLOAT_EQ(world.worker->tmpSpeed, 0.0f);
}

}  // namespace

/*
 * Checks how animation events turn into blows. Invoking an event by name on a trigger strikes the
 * plants in the player's corns list, or calls OnHitCorns on the worker once _AI points at one.
 * Seeds missing from a plant that began with 100 measure the player's blow, and a counter in the
 * fake worker measures the other route. Clearing isWorking silences both.
 */
#include <gtest/gtest.h>

#include "game/buildings/AnimationTrigger.h"
#include "game/buildings/WorkerPunch.h"
#include "game/harvest/CornScript.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameMaster.h"
#include "tests/game/harvest/HarvestWorld.h"

namespace {

class FakeWorker : public Component, public WorkerPunch {
  PEL_COMPONENT(FakeWorker, Component)
  PEL_IMPLEMENTS(WorkerPunch)
  int blows = 0;
  void OnHitCorns() override { ++blows; }
};

struct EventCase {
  const char* event;
  // Fractions are dropped: 21 / 2 gives 10 and 21 / 4 gives 5, while 21 / 3 is exactly 7.
  int seedsPerPlant;  // power 21 divided by the event's count
};

class PlayerEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(PlayerEvents, LandOnTheMainPlayerWithTheEventsShareOfThePower) {
  HarvestWorld world;
  GameMaster::lvl_magnet = -10;
  CornScript* plant = world.MakePlant(0, 100);
  world.player->corns.push_back(plant);
  auto* trigger = world.engine.CreateNode("Model", world.player->node)->AddComponent<AnimationTrigger>();
  world.Frame();
  ASSERT_TRUE(trigger->Invoke(GetParam().event));
  // The cast keeps the subtraction signed, because size() is unsigned.
  EXPECT_EQ(100 - static_cast<int>(plant->seeds.size()), GetParam().seedsPerPlant);
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerEvents,
                         ::testing::Values(EventCase{"Hit", 21}, EventCase{"Hit2Times", 10}, EventCase{"Hit3Times", 7},
                                           EventCase{"Hit4Times", 5}));

TEST(AnimationTrigger, AWorkersModelHandsEveryEventToItsWorkerAtFullPower) {
  HarvestWorld world;
  // The plant is a control: it stands in the player's list, so an event that took the player's
  // route would cost it seeds.
  CornScript* plant = world.MakePlant(0, 100);
  world.player->corns.push_back(plant);
  Node* worker = world.engine.CreateNode("Worker");
  auto* ai = worker->AddComponent<FakeWorker>();
  auto* trigger = world.engine.CreateNode("Model", worker)->AddComponent<AnimationTrigger>();
  trigger->_AI = ai;
  for (const char* event : {"Hit", "Hit2Times", "Hit3Times", "Hit4Times"}) trigger->Invoke(event);
  EXPECT_EQ(ai->blows, 4);
  EXPECT_EQ(plant->seeds.size(), 100u) << "the player's plants are not touched";
}

TEST(AnimationTrigger, IgnoresEveryEventWhileNotWorking) {
  HarvestWorld world;
  CornScript* plant = world.MakePlant(0, 100);
  world.player->corns.push_back(plant);
  auto* ai = world.engine.CreateNode("Worker")->AddComponent<FakeWorker>();
  auto* playerModel = world.engine.CreateNode("Model")->AddComponent<AnimationTrigger>();
  auto* workerModel = world.engine.CreateNode("WorkerModel")->AddComponent<AnimationTrigger>();
  workerModel->_AI = ai;
  // Both routes are switched off before any event is sent, one trigger with a worker and one
  // without.
  playerModel->isWorking = workerModel->isWorking = false;
  for (const char* event : {"Hit", "Hit2Times", "Hit3Times", "Hit4Times"}) {
    playerModel->Invoke(event);
    workerModel->Invoke(event);
  }
  EXPECT_EQ(plant->seeds.size(), 100u);
  EXPECT_EQ(ai->blows, 0);
}

}  // namespace

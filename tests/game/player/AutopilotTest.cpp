#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/input/Input.h"
#include "game/buildings/BuyableObject.h"
#include "game/buildings/Trigger_Open.h"
#include "game/harvest/CornScript.h"
#include "game/player/Autopilot.h"
#include "game/state/FarmIndex.h"
#include "game/player/PlayerMovement.h"
#include "game/player/WalkArea.h"
#include "game/player/WalkRoute.h"
#include "game/state/GameMaster.h"
#include "game/ui/UpgradeCatalogue.h"
#include "game/ui/UpgradeTrigger.h"
#include "tests/game/harvest/HarvestWorld.h"

namespace {

// The finger goes down, is dragged toward the nearest unfinished plant and lets go once the
// plant is in reach.
TEST(Autopilot, DragsTowardTheNearestPlantAndLetsGoInReach) {
  HarvestWorld world;
  CornScript* near = world.MakePlant(0, 4, {0, 0, 5});
  CornScript* done = world.MakePlant(0, 4, {0, 0, -2});
  done->complete = true;
  world.MakePlant(0, 4, {-20, 0, 0});
  auto* pilot = world.engine.CreateNode("Autopilot")->AddComponent<Autopilot>();
  pilot->alwaysOn = true;
  world.Frame();
  world.Frame();
  EXPECT_TRUE(Input::GetPointerDown());
  const glm::vec2 press = Input::PointerPosition();
  world.Frame();
  EXPECT_EQ(pilot->CurrentGoal(), Autopilot::Goal::plant);
  EXPECT_TRUE(Input::GetPointer());
  const glm::vec2 drag = Input::PointerPosition() - press;
  EXPECT_NEAR(drag.x, 0.0f, 1e-3f);
  EXPECT_NEAR(drag.y, pilot->dragPixels, 1e-3f) << "up the screen is along world +z";

  world.player->corns.push_back(near);
  world.Frame();
  world.Frame();
  EXPECT_FALSE(Input::GetPointer()) << "it stands still while the punches land";
}

// A house in the middle of a field, its walls a scaled hole: the route over the areas the
// farm index keeps leads round it, walked with the game's own walk limit.
TEST(AutopilotRoute, GoesRoundASolidHouseInTheWay) {
  HarvestWorld world;
  world.engine.CreateNode("Field")->AddComponent<WalkArea>()->size = {40, 40};
  Node* walls = world.engine.CreateNode("Walls");
  walls->SetLocalScale({4, 3, 6});
  auto* hole = walls->AddComponent<WalkArea>();
  hole->size = {1, 1};
  hole->hole = true;
  hole->scaled = true;
  const glm::vec3 from{-10, 0, 1}, to{10, 0, 1};
  WalkRoute route;
  const WalkRoute::Ground ground = WalkRoute::Of(FarmIndex::Current()->All<WalkArea>());
  ASSERT_EQ(ground.holes.size(), 1u);
  glm::vec3 at = from;
  for (int step = 0; step < 400 && glm::distance(at, to) > 0.3f; ++step) {
    const glm::vec2 next = route.Next(ground, {at.x, at.z}, {to.x, to.z});
    at = WalkArea::Limit(at, at + glm::normalize(glm::vec3(next.x, 0, next.y) - at) * 0.2f);
    ASSERT_FALSE(hole->Contains(at)) << "step " << step;
  }
  EXPECT_LT(glm::distance(at, to), 0.3f) << "following the waypoints gets there";
}

// A press that began on the interface walks nowhere however far it is dragged: the autopilot
// sees it gets no nearer, lifts its finger and presses again.
TEST(Autopilot, LiftsItsFingerAndPressesAgainWhenItsWalkGoesNowhere) {
  HarvestWorld world;
  world.MakePlant(0, 4, {0, 0, 20});
  auto* pilot = world.engine.CreateNode("Autopilot")->AddComponent<Autopilot>();
  pilot->alwaysOn = true;
  for (int i = 0; i < 3; ++i) world.Frame();
  ASSERT_TRUE(Input::GetPointer());
  world.player->startOverUI = true;  // as if the press had begun on a button
  bool lifted = false, pressedAgain = false;
  for (int i = 0; i < 180 && !pressedAgain; ++i) {
    world.Frame();
    pressedAgain = lifted && Input::GetPointerDown();
    lifted = lifted || Input::GetPointerUp();
  }
  EXPECT_TRUE(pressedAgain);
  world.Frame();
  EXPECT_FALSE(world.player->startOverUI) << "the new press began off the interface";
}

TEST(Autopilot, DoesNothingUnlessAskedFor) {
  HarvestWorld world;
  world.MakePlant(0, 4, {0, 0, 5});
  world.engine.CreateNode("Autopilot")->AddComponent<Autopilot>();
  for (int i = 0; i < 5; ++i) world.Frame();
  EXPECT_FALSE(Input::GetPointer());
}

}  // namespace

namespace {

// An upgrade shop selling `models`, and an autopilot to ask what it would buy.
struct ShopWorld {
  HarvestWorld world;
  Autopilot* pilot = nullptr;
  UpgradeTrigger* shop = nullptr;

  explicit ShopWorld(std::vector<UpgradeModel> models) {
    pilot = world.engine.CreateNode("Autopilot")->AddComponent<Autopilot>();
    shop = world.engine.CreateNode("Shop")->AddComponent<UpgradeTrigger>();
    shop->models = std::move(models);
  }
  std::optional<Autopilot::UpgradeChoice> Choice() const { return pilot->BestUpgrade(*FarmIndex::Current()); }
  // A payment spot whose object still asks for `price`.
  void AddSpot(int price) {
    Node* object = world.engine.CreateNode("Ground");
    object->SetActive(false);
    auto* buyable = object->AddComponent<BuyableObject>();
    buyable->buildingName = "Ground";
    buyable->coinToOpen = buyable->startCoinToOpen = price;
    object->SetActive(true);
    world.engine.CreateNode("Spot")->AddComponent<Trigger_Open>()->mainBuilding = buyable;
  }
};

}  // namespace

TEST(FarmIndex, KeepsWhatSwitchesOnAndForgetsWhatSwitchesOff) {
  HarvestWorld world;
  CornScript* plant = world.MakePlant(0, 4, {0, 0, 5});
  const auto& plants = FarmIndex::Current()->All<CornScript>();
  auto seen = [&] { return std::count(plants.begin(), plants.end(), plant); };
  EXPECT_EQ(seen(), 1);
  plant->node->SetActive(false);
  EXPECT_EQ(seen(), 0);
  plant->node->SetActive(true);
  EXPECT_EQ(seen(), 1);
  world.engine.Destroy(plant->node);
  world.Frame();
  EXPECT_TRUE(plants.empty());
}

// Switching many off oldest-first, newest-first or from the middle keeps the others in the
// order they were switched on, and one switched on again goes to the back.
TEST(FarmIndex, KeepsTheOrderWhateverOrderThingsSwitchOffIn) {
  HarvestWorld world;
  std::vector<CornScript*> made;
  for (int i = 0; i < 200; ++i) made.push_back(world.MakePlant(0, 4, {float(i), 0, 5}));
  std::vector<CornScript*> expected = made;
  auto off = [&](size_t i) {
    made[i]->node->SetActive(false);
    std::erase(expected, made[i]);
  };
  for (size_t i = 0; i < 70; ++i) off(i);          // oldest first
  for (size_t i = 199; i >= 150; --i) off(i);      // newest first
  for (size_t i = 100; i < 110; ++i) off(i);       // the middle
  made[5]->node->SetActive(true);
  expected.push_back(made[5]);
  made[100]->node->SetActive(true);
  expected.push_back(made[100]);
  EXPECT_EQ(FarmIndex::Current()->All<CornScript>(), expected);
}

TEST(AutopilotShopping, WorkerUpgradesWaitForAWorkerHouse) {
  ShopWorld shop({UpgradeModel::workerSpeed});
  GameMaster::money = 10 * UpgradeCatalogue::HousePrice(UpgradeModel::workerSpeed);
  EXPECT_FALSE(shop.Choice()) << "no worker to make faster";
  GameMaster::isWorkerUnlocked = true;
  const auto choice = shop.Choice();
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->model, UpgradeModel::workerSpeed);
  EXPECT_EQ(choice->venue, shop.shop->node);
  EXPECT_TRUE(choice->shop);
  EXPECT_EQ(choice->price, UpgradeCatalogue::HousePrice(UpgradeModel::workerSpeed));
}

TEST(AutopilotShopping, BuysOnlyWhatItCanPayAndSpendsLittleWhileSavingForASpot) {
  ShopWorld shop({UpgradeModel::punchPower});
  const int price = UpgradeCatalogue::HousePrice(UpgradeModel::punchPower);
  GameMaster::money = price - 1;
  EXPECT_FALSE(shop.Choice()) << "short of money";
  GameMaster::money = price;
  EXPECT_TRUE(shop.Choice());
  shop.AddSpot(4 * price);  // saving for it: the upgrade costs a third of what is missing
  EXPECT_TRUE(shop.Choice());
  GameMaster::money = 2 * price;  // now it would cost half of what is missing
  EXPECT_FALSE(shop.Choice());
  shop.AddSpot(price / 2);  // an affordable spot is not saved for; the dearer one still is
  EXPECT_FALSE(shop.Choice());
  GameMaster::money = 5 * price;
  EXPECT_TRUE(shop.Choice()) << "both spots are affordable, nothing is saved for";
}

// Saving for a dear spot it buys no level that costs more than a share of what is still
// missing; after a long while without spending, one that costs a small share of the spot.
TEST(AutopilotShopping, AfterALongWhileWithoutSpendingItTreatsItselfWhileSaving) {
  ShopWorld shop({UpgradeModel::punchPower});
  const int price = UpgradeCatalogue::HousePrice(UpgradeModel::punchPower);
  shop.AddSpot(10 * price);
  GameMaster::money = 9 * price;  // a price missing: a third of it is too little
  shop.pilot->alwaysOn = true;
  auto run = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) shop.world.Frame();
  };
  EXPECT_FALSE(shop.Choice());
  run(0.9f * shop.pilot->treatSeconds);
  EXPECT_FALSE(shop.Choice()) << "not long enough yet";
  run(0.2f * shop.pilot->treatSeconds);
  EXPECT_TRUE(shop.Choice()) << "a tenth of the spot's price, after a long while";
  GameMaster::money -= 1;
  shop.world.Frame();
  EXPECT_FALSE(shop.Choice()) << "spending starts the while again";
}

/*
 * Checks the parts that only buildings have: construction pieces that appear with the share paid,
 * an opening whose effects happen once, payment by harvested plants, and the rank lock. Locked
 * buildings enter themselves in the controller's rankBuildings list, and CheckRankBuildings goes
 * through that list after a rank change and drops those that unlock. Paying and opening are
 * separate steps here, so most tests spend first and then ask CanOpenNow.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/ui/WorldText.h"
#include "game/buildings/Buyable_Building.h"
#include "game/harvest/CornScript.h"
#include "game/services/AnalyticsManager.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "tests/game/buildings/BuildingsWorld.h"

namespace {

struct PieceCase {
  int remaining;
  int full;
  int pieces;
  int shown;
};

class ConstructionPieces : public ::testing::TestWithParam<PieceCase> {};

// With 4 pieces and a full price of 400, a share is 100: 300 remaining is one share paid and shows
// 2 pieces, 200 shows 3, 100 shows 4, and 0 stays capped at 4. A remaining price above the full
// one counts as nothing paid, and a full price of 0 shows all the pieces without dividing by it.
TEST_P(ConstructionPieces, AppearWithTheSharePaid) {
  const PieceCase c = GetParam();
  EXPECT_EQ(Buyable_Building::PiecesShown(c.remaining, c.full, c.pieces), c.shown);
}

// None until a first share is paid, then a + 1; one piece shows only when fully paid.
INSTANTIATE_TEST_SUITE_P(Table, ConstructionPieces,
                         ::testing::Values(PieceCase{400, 400, 4, 0}, PieceCase{300, 400, 4, 2},
                                           PieceCase{200, 400, 4, 3}, PieceCase{100, 400, 4, 4},
                                           PieceCase{0, 400, 4, 4}, PieceCase{1, 2, 1, 0}, PieceCase{0, 2, 1, 1},
                                           PieceCase{0, 0, 3, 3}, PieceCase{500, 400, 4, 0}));

TEST(Buyable_Building, PaymentsShowTheirPiecesInOrder) {
  BuildingsWorld world;
  Buyable_Building* building = world.MakeBuilding({0, 0, 0}, 400, 4);
  world.Frame();
  // Reads the pieces afresh on each call, in buildObjs order, so one lambda serves before and
  // after every payment.
  auto active = [&] {
    std::vector<bool> on;
    for (const Ref<Node>& piece : building->buildObjs) on.push_back(piece->IsActive());
    return on;
  };
  EXPECT_EQ(active(), (std::vector<bool>{false, false, false, false}));
  building->SpendCoinToOpen(100);
  EXPECT_EQ(active(), (std::vector<bool>{true, true, false, false}));
  building->SpendCoinToOpen(100);
  EXPECT_EQ(active(), (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(building->countTxt->text, "200");
}

// A building opens once: later calls with effects (every plant linked to it that completes
// afterwards makes one) report, pop and save nothing more. Restored open counts as opened.
TEST(Buyable_Building, OpensWithEffectsOnceAndLaterCallsOnlyShowTheLook) {
  BuildingsWorld world;
  world.engine.CreateNode("Analytics")->AddComponent<AnalyticsManager>();
  Buyable_Building* building = world.MakeBuilding({0, 0, 0}, 100, 2);
  world.Frame();
  // Emptied after creation and the first frame, so that the two lines counted below come from the
  // opening alone.
  AnalyticsSink::Reset();
  building->SpendCoinToOpen(100);
  EXPECT_EQ(GameMaster::buildings[building->buildingName], 100);  // paying alone does not save
  EXPECT_TRUE(building->CanOpenNow(true));
  EXPECT_EQ(GameMaster::buildings[building->buildingName], 0);
  EXPECT_TRUE(building->onMode->IsActive());
  EXPECT_FALSE(building->offMode->IsActive());
  EXPECT_EQ(AnalyticsSink::Lines().size(), 2u);
  // 42 is a marker value: a second save would overwrite it with the remaining price of 0.
  GameMaster::buildings[building->buildingName] = 42;
  EXPECT_TRUE(building->CanOpenNow(true));
  EXPECT_EQ(GameMaster::buildings[building->buildingName], 42) << "no second save";
  EXPECT_EQ(AnalyticsSink::Lines().size(), 2u) << "no second report";

  // This building only serves to create the key Shed_8_0. Its entry is then set to 0, so the next
  // building at the same place is restored open.
  Buyable_Building* restored = world.MakeBuilding({8, 0, 0}, 100, 2);
  GameMaster::buildings[restored->buildingName] = 0;
  Buyable_Building* again = world.MakeBuilding({8, 0, 0}, 100, 2);
  world.Frame();
  EXPECT_TRUE(again->CanOpenNow(true));
  EXPECT_EQ(AnalyticsSink::Lines().size(), 2u) << "a building restored open has opened already";
  // The manager's static state outlives this world and would carry over into later tests.
  AnalyticsManager::ResetStatics();
}

TEST(Buyable_Building, ALinkedPlantPaysAHundredAndOpensIt) {
  BuildingsWorld world;
  Buyable_Building* building = world.MakeBuilding({0, 0, 0}, 150);
  // A plant pays 100 when it completes: 150 falls to 50, and the second payment is larger than the
  // rest and stops at 0.
  for (int expected : {50, 0}) {
    CornScript* plant = world.MakePlant(0, 2);
    plant->building = building;
    world.Frame();
    // A blow of 5 is more than the 2 seeds, so one hit completes the plant.
    plant->GetHit(5, false);
    EXPECT_EQ(building->coinToOpen, expected);
  }
  EXPECT_TRUE(building->onMode->IsActive());
  // The 0 is saved without a call to CanOpenNow here: the plant that completes the payment also
  // opens the building.
  EXPECT_EQ(GameMaster::buildings[building->buildingName], 0);
}

TEST(Buyable_Building, RankLockShowsBelowItsRankAndListsTheBuilding) {
  BuildingsWorld world;
  GameMaster::rank = 2;
  Buyable_Building* building = world.MakeBuilding({0, 0, 0}, 500, 0, 3);
  world.Frame();
  EXPECT_TRUE(building->rankObj->IsActive());
  EXPECT_FALSE(building->offObj->IsActive());
  EXPECT_EQ(building->rankTxt->text, "3");
  // Asserted, not just expected, because the next line indexes the list.
  ASSERT_EQ(world.controller->rankBuildings.size(), 1u);
  EXPECT_EQ(world.controller->rankBuildings[0].Get(), building);
  building->CheckRank();
  EXPECT_EQ(world.controller->rankBuildings.size(), 1u);  // listed once
}

TEST(Buyable_Building, RankCheckAfterARankUpUnlocksOnlyTheBuildingsOfTheNewRank) {
  BuildingsWorld world;
  GameMaster::rank = 2;
  Buyable_Building* next = world.MakeBuilding({0, 0, 0}, 500, 0, 3);
  Buyable_Building* later = world.MakeBuilding({20, 0, 0}, 500, 0, 5);
  world.Frame();
  GameMaster::rank = 3;
  // The rank was set by hand, so the test has to start the check itself. Rank 3 releases the first
  // building, while the one that needs 5 stays locked and listed.
  world.controller->CheckRankBuildings();
  EXPECT_FALSE(next->rankObj->IsActive());
  EXPECT_TRUE(next->offObj->IsActive());
  EXPECT_TRUE(later->rankObj->IsActive());
  ASSERT_EQ(world.controller->rankBuildings.size(), 1u);
  EXPECT_EQ(world.controller->rankBuildings[0].Get(), later);
}

TEST(Buyable_Building, OpenBuildingIsNeverListedAndReachedRankShowsTheSale) {
  BuildingsWorld world;
  GameMaster::rank = 4;
  // Stored before the building is made, so it starts open. Its rank of 6 is above the player's 4
  // and would otherwise lock and list it.
  GameMaster::buildings.Add("Shed_0_0", 0);
  Buyable_Building* open = world.MakeBuilding({0, 0, 0}, 500, 0, 6);
  // A rank equal to the required one counts as reached.
  Buyable_Building* reached = world.MakeBuilding({20, 0, 0}, 500, 0, 4);
  world.Frame();
  EXPECT_TRUE(world.controller->rankBuildings.empty());
  EXPECT_TRUE(open->onMode->IsActive());
  EXPECT_TRUE(reached->offObj->IsActive());
  EXPECT_FALSE(reached->rankObj->IsActive());
}

}  // namespace

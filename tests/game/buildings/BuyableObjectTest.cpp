/*
 * Follows the price of a buyable object from creation through payment to a restart. On creation
 * the object forms its key, looks up the remaining price in GameMaster::buildings and shows itself
 * open or closed; payments lower the price in memory, and Save writes it back under the key. A
 * test that wants a stored price must therefore add it before the object is activated. The
 * dictionary is static and shared by all objects, which is why equal keys mean shared progress.
 */
#include <unistd.h>

#include <string>
#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/WorldText.h"
#include "game/buildings/Buyable_Building.h"
#include "game/buildings/Buyable_Ground.h"
#include "game/state/AbbrevationUtility.h"
#include "game/state/GameMaster.h"
#include "tests/game/buildings/BuildingsWorld.h"
#include "tests/support/TestFiles.h"

namespace {

struct KeyCase {
  float x;
  float z;
  const char* key;
};

class SaveKeys : public ::testing::TestWithParam<KeyCase> {};

// The key decides which stored price an object finds, so a change in rounding would cut objects
// off from prices already saved.
TEST_P(SaveKeys, RoundTheLocalXAndZHalvesToEven) {
  const KeyCase c = GetParam();
  EXPECT_EQ(BuyableObject::SaveKey("Ground", c.x, c.z), c.key);
}

// Halves go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and 0.5 becomes 0. The -0.4 row
// makes sure that a rounded negative zero is written as 0 and not as -0.
INSTANTIATE_TEST_SUITE_P(Table, SaveKeys,
                         ::testing::Values(KeyCase{12.4f, -7.6f, "Ground_12_-8"}, KeyCase{2.5f, -2.5f, "Ground_2_-2"},
                                           KeyCase{3.5f, 0.5f, "Ground_4_0"}, KeyCase{-0.4f, 0.0f, "Ground_0_0"},
                                           KeyCase{-24.0f, 20.0f, "Ground_-24_20"}));

TEST(BuyableObject, CreationStoresTheFullPriceUnderTheKeyAndShowsItClosed) {
  BuildingsWorld world;
  // 12.4 rounds to 12 and -7.6 to -8, which gives the key checked below.
  Buyable_Ground* ground = world.MakeGround({12.4f, 0.0f, -7.6f}, 1500);
  EXPECT_EQ(ground->buildingName, "Ground_12_-8");
  EXPECT_EQ(ground->startCoinToOpen, 1500);
  int stored = 0;
  ASSERT_TRUE(GameMaster::buildings.TryGetValue("Ground_12_-8", stored));
  EXPECT_EQ(stored, 1500);
  EXPECT_TRUE(ground->offMode->IsActive());
  EXPECT_FALSE(ground->onMode->IsActive());
  EXPECT_EQ(ground->countTxt->text, fmt::format("${}", AbbrevationUtility::AbbreviateNumber(1500.0f)));
}

TEST(BuyableObject, AnExplicitSaveKeyIsUsedAsItIsWhereverTheObjectStands) {
  BuildingsWorld world;
  // The entry has to exist before the node is activated, since the price is looked up at that
  // moment.
  GameMaster::buildings.Add("Sprinkler", 40);
  Node* node = world.engine.CreateNode("Sprinkler");
  // Kept inactive while the fields are filled in, so that creation sees the explicit key and the
  // price instead of the defaults.
  node->SetActive(false);
  node->SetLocalPosition({31.0f, 0.0f, -5.0f});
  auto* building = node->AddComponent<Buyable_Building>();
  building->buildingName = "Sprinkler";
  building->saveKey = "Sprinkler";
  building->coinToOpen = 900;
  node->SetActive(true);
  EXPECT_EQ(building->buildingName, "Sprinkler");
  EXPECT_EQ(building->coinToOpen, 40) << "the price saved under the explicit key";
  // The key that the position would have given; its absence shows that the position played no
  // part.
  EXPECT_FALSE(GameMaster::buildings.contains("Sprinkler_31_-5"));
}

// Free objects open on creation and are never written to the dictionary.
TEST(BuyableObject, PriceOfZeroOpensOnCreationWithoutAnEntry) {
  BuildingsWorld world;
  Buyable_Ground* ground = world.MakeGround({0, 0, 0}, 0);
  Buyable_Building* building = world.MakeBuilding({10, 0, 0}, 0);
  EXPECT_TRUE(GameMaster::buildings.empty());
  EXPECT_TRUE(ground->onMode->IsActive());
  EXPECT_FALSE(ground->offMode->IsActive());
  EXPECT_EQ(ground->countTxt->text, "$0");
  EXPECT_TRUE(building->onMode->IsActive());
  EXPECT_EQ(building->countTxt->text, "0");
}

TEST(BuyableObject, LabelsOfGroundsAbbreviateWithDollarAndBuildingsShowThePlainPrice) {
  BuildingsWorld world;
  Buyable_Ground* ground = world.MakeGround({0, 0, 0}, 1234567);
  Buyable_Building* building = world.MakeBuilding({10, 0, 0}, 1234567);
  EXPECT_EQ(ground->countTxt->text, fmt::format("${}", AbbrevationUtility::AbbreviateNumber(1234567.0f)));
  EXPECT_EQ(building->countTxt->text, "1234567");
  // Far more than the price of 1234567: the remainder stops at 0 and does not go negative.
  ground->SpendCoinToOpen(5000000);
  building->SpendCoinToOpen(5000000);
  EXPECT_EQ(ground->coinToOpen, 0);
  EXPECT_EQ(ground->countTxt->text, "$0");
  EXPECT_EQ(building->countTxt->text, "0");
}

// Payments live in memory until Save; Save writes the remaining price and the file.
TEST(BuyableObject, RemainingPriceSurvivesARestart) {
  const auto dir = test_files::FreshDir("buyable-restart");
  {
    BuildingsWorld world;
    // The path must be set before the GameMaster is added, so that the component works with this
    // test's folder from the start.
    Application::persistentDataPath = dir.string();
    world.engine.CreateNode("GameMaster")->AddComponent<GameMaster>();
    Buyable_Ground* ground = world.MakeGround({5, 0, 5}, 1000000);
    ground->SpendCoinToOpen(650000);
    // Leaves 1000000 - 650000 = 350000 on file. The block then ends and destroys the first world,
    // so the second can learn the price only from the folder.
    ground->Save();
  }
  {
    BuildingsWorld world;
    Application::persistentDataPath = dir.string();
    world.engine.CreateNode("GameMaster")->AddComponent<GameMaster>();
    // The full price is passed again, as a scene would do. The stored remainder replaces
    // coinToOpen, while startCoinToOpen keeps the full price.
    Buyable_Ground* ground = world.MakeGround({5, 0, 5}, 1000000);
    EXPECT_EQ(ground->coinToOpen, 350000);
    EXPECT_EQ(ground->startCoinToOpen, 1000000);
    EXPECT_EQ(ground->countTxt->text, fmt::format("${}", AbbrevationUtility::AbbreviateNumber(350000.0f)));
    EXPECT_TRUE(ground->offMode->IsActive());
    ground->SpendCoinToOpen(50000);
    EXPECT_EQ(ground->coinToOpen, 300000);
  }
  // The path is static and outlives both worlds; it is cleared so that later tests do not use the
  // folder removed here.
  Application::persistentDataPath.clear();
  std::filesystem::remove_all(dir);
}

TEST(BuyableObject, ObjectsSharingAKeyShareTheirProgress) {
  BuildingsWorld world;
  Buyable_Ground* first = world.MakeGround({3.2f, 0, 1.0f}, 800);
  first->SpendCoinToOpen(300);
  // Without this the dictionary would still hold the full 800 from creation, and the second ground
  // would start there.
  first->Save();
  // 2.8 and 0.9 round to 3 and 1, just as 3.2 and 1.0 do, so both grounds have the same key and
  // the second starts at 800 - 300 = 500.
  Buyable_Ground* second = world.MakeGround({2.8f, 0, 0.9f}, 800);
  EXPECT_EQ(second->buildingName, first->buildingName);
  EXPECT_EQ(second->coinToOpen, 500);
  EXPECT_EQ(GameMaster::buildings.size(), 1u);
}

// A stored 0 opens the object on creation with no opening effects.
TEST(BuyableObject, StoredZeroOpensWithoutRankReward) {
  BuildingsWorld world;
  GameMaster::buildings.Add("Ground_0_0", 0);
  const int progress = GameMaster::rankProgress;
  Buyable_Ground* ground = world.MakeGround({0, 0, 0}, 700);
  // One frame gives anything put off until after creation the chance to run before the rank
  // progress is compared.
  world.Frame();
  EXPECT_EQ(ground->coinToOpen, 0);
  EXPECT_TRUE(ground->onMode->IsActive());
  EXPECT_EQ(GameMaster::rankProgress, progress);
}

}  // namespace

/*
 * Checks which one of four hints the guide shows for a given game state, how its pointer follows
 * the player and aims, and how it ends. The guide reads the carried stack, the money and the
 * active state of two nodes, so a test arranges these, calls MakeGuide and runs a frame before
 * looking. Buying the house comes before land, land before selling, and harvesting is what
 * remains. The save tests add a GameMaster with its own data directory to see completion written
 * to disk.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Node.h"
#include "engine/platform/FileStore.h"
#include "game/buildings/Buyable_Ground.h"
#include "game/buildings/TutorialScript.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameMaster.h"
#include "game/state/SaveRecordCodec.h"
#include "tests/game/buildings/BuildingsWorld.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// The values index the arrows list, so their order must match the order in which SetUp places the
// arrows.
enum class Hint { corns, sell, land, buy };

// The guide in the buildings test scene: its four arrows in distinct places, one listed
// ground, and two plain nodes standing for the open looks of the first land and the house.
class TutorialTest : public ::testing::Test {
 protected:
  BuildingsWorld world;
  Buyable_Ground* land = nullptr;
  Node* groundOn = nullptr;
  Node* houseOn = nullptr;
  Node* guideNode = nullptr;
  Node* holder = nullptr;
  Node* pointer = nullptr;
  std::vector<Node*> arrows;  // in Hint order

  void SetUp() override {
    land = world.MakeGround({-20, 0, 0}, 150);
    groundOn = Place("GroundOn", {0, 0, 0});
    houseOn = Place("HouseOn", {0, 0, 0});
    // Inactive means not bought yet; activating one of these nodes is how a test says the land or
    // the house is owned.
    groundOn->SetActive(false);
    houseOn->SetActive(false);
    for (const auto& [name, at] : std::vector<std::pair<const char*, glm::vec3>>{
             {"CornArrows", {0, 3, 10}}, {"SellArrow", {10, 3, 0}}, {"LandArrow", {-20, 3, 0}}, {"BuyArrow", {0, 3, -10}}})
      arrows.push_back(Place(name, at));
  }
  // Money and the tutorial flag are static, so without this a later test would start with them.
  void TearDown() override { GameMaster::ResetState(); }

  Node* Place(const char* name, const glm::vec3& at) {
    Node* n = world.engine.CreateNode(name);
    n->SetPosition(at);
    return n;
  }
  // The guide only counts the carried stack, so plain nodes stand in for the pickups.
  void Carry(int count) {
    for (int i = 0; i < count; ++i) world.player->cornTransforms.push_back(world.engine.CreateNode("Corn"));
  }
  // Builds the guide the way the scene loader does: configured while inactive, then woken.
  void MakeGuide() {
    guideNode = world.engine.CreateNode("Tutorial");
    guideNode->SetActive(false);
    holder = world.engine.CreateNode("GoToGuideHolder", guideNode);
    pointer = world.engine.CreateNode("GoToGuide", holder);
    auto* guide = guideNode->AddComponent<TutorialScript>();
    guide->cornArrows = arrows[0];
    guide->sellArrow = arrows[1];
    guide->landArrow = arrows[2];
    guide->buyArrow = arrows[3];
    guide->lands = {land};
    guide->groundOn = groundOn;
    guide->upgradeHouseOn = houseOn;
    guide->goToGuideHolder = holder;
    guide->goToGuide = pointer;
    // Comes last because waking the guide with its arrows and lands unset would start it on empty
    // fields.
    guideNode->SetActive(true);
  }
  // Checks the arrows that must be hidden as well as the one that must show, so two hints at once
  // fail.
  void ExpectOnly(Hint hint) {
    for (size_t i = 0; i < arrows.size(); ++i)
      EXPECT_EQ(arrows[i]->IsActive(), i == static_cast<size_t>(hint)) << arrows[i]->name;
    EXPECT_EQ(pointer->IsActive(), hint != Hint::corns) << "the pointer shows for every hint but harvesting";
  }
};

TEST_F(TutorialTest, ANewGameShowsOnlyTheCornArrowsNoPointerAndNoMarkers) {
  MakeGuide();
  world.Frame();
  ExpectOnly(Hint::corns);
  // The ground's for-sale marker stays hidden while the guide runs; the save tests expect it back
  // when the guide goes.
  EXPECT_FALSE(land->open->IsActive());
}

struct HintCase {
  std::string name;
  int corn;
  int money;
  bool ground;
  bool house;
  Hint hint;
};

class TutorialHint : public TutorialTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(TutorialHint, ShowsTheOneHintTheGameStateCallsFor) {
  const HintCase& c = GetParam();
  // The state is complete before the guide wakes, so its first frame already has to choose from
  // these values.
  Carry(c.corn);
  GameMaster::money = c.money;
  groundOn->SetActive(c.ground);
  houseOn->SetActive(c.house);
  MakeGuide();
  world.Frame();
  // Guards the table: had the frame taken corn from the stack, the hint would answer another case
  // than the one listed.
  ASSERT_EQ(world.player->cornTransforms.size(), static_cast<size_t>(c.corn));
  ExpectOnly(c.hint);
}

// The rows sit on the limits. 49 corn with 99 money misses both by one and harvests, 50 corn
// sells, and 100 money picks land even with 60 corn carried. With the land owned, the house wins
// even over 80 corn and 500 money.
INSTANTIATE_TEST_SUITE_P(
    Table, TutorialHint,
    ::testing::Values(HintCase{"NothingCarried", 0, 0, false, false, Hint::corns},
                      HintCase{"JustShortOfASellingLoad", 49, 99, false, false, Hint::corns},
                      HintCase{"FiftyCornWithFortyMoneySells", 50, 40, false, false, Hint::sell},
                      HintCase{"HundredMoneyBuysLandEvenWithALoad", 60, 100, false, false, Hint::land},
                      HintCase{"HundredMoneyWithNoCorn", 0, 100, false, false, Hint::land},
                      HintCase{"FirstLandBoughtSendsToTheHouse", 0, 0, true, false, Hint::buy},
                      HintCase{"TheHouseHintWinsOverMoneyAndLoad", 80, 500, true, false, Hint::buy}),
    [](const auto& info) { return info.param.name; });

TEST_F(TutorialTest, ThePointerFollowsThePlayerAndLiesFlatTowardTheTarget) {
  // Off the origin, so a holder that stayed where it was created fails the distance check.
  world.player->node->SetPosition({2, 0, -3});
  Carry(50);
  GameMaster::money = 40;
  MakeGuide();
  world.Frame();
  world.Frame();  // the pointer turns before the holder follows the player, so it aims from last frame's place
  ExpectOnly(Hint::sell);
  const glm::vec3 feet = world.player->node->Position();
  EXPECT_NEAR(glm::distance(holder->Position(), feet), 0.0f, 1e-4f);
  const glm::vec3 forward = pointer->Rotation() * glm::vec3(0, 0, 1);
  EXPECT_NEAR(forward.y, 0.0f, 1e-4f) << "only the turn about the vertical is kept";
  // The height difference is removed, because the arrow hangs 3 above the ground and the pointer
  // turns only about the vertical. Both vectors then have unit length, so a dot product near 1
  // means the same direction.
  glm::vec3 toArrow = arrows[1]->Position() - pointer->Position();
  toArrow.y = 0.0f;
  EXPECT_GT(glm::dot(forward, glm::normalize(toArrow)), 0.9999f);
}

TEST_F(TutorialTest, SellingEarlyWithLittleMoneySendsThePlayerBackToHarvest) {
  Carry(50);
  GameMaster::money = 10;
  MakeGuide();
  world.Frame();
  ExpectOnly(Hint::sell);
  // Empties the stack without paying out, leaving 10 money and no corn, which meets neither the
  // selling nor the land limit.
  world.player->cornTransforms.clear();
  world.Frame();
  ExpectOnly(Hint::corns);
}

class TutorialSaveTest : public TutorialTest {
 protected:
  fs::path dir;
  std::string savedDataPath;
  // The data path has to change before the GameMaster is added, so that its record goes into this
  // test's directory and not into the previous one.
  void SetUp() override {
    TutorialTest::SetUp();
    savedDataPath = Application::persistentDataPath;
    dir = test_files::FreshDir("tutorial");
    Application::persistentDataPath = dir.string();
    world.engine.CreateNode("GameMaster")->AddComponent<GameMaster>();
  }
  void TearDown() override {
    TutorialTest::TearDown();
    // The path is static on Application, so it is put back before the directory it pointed to is
    // removed.
    Application::persistentDataPath = savedDataPath;
    fs::remove_all(dir);
  }
  // An unreadable file becomes an empty buffer, which is left to Decode to reject; a missing
  // record then fails the expectation and returns false instead of being dereferenced.
  bool SavedTutorial() const {
    auto record = SaveRecordCodec::Decode(FileStore::ReadAll((dir / "Pelmora.dat").string(), 1 << 20).value_or(std::vector<uint8_t>{}));
    EXPECT_TRUE(record);
    return record && record->tutorial;
  }
};

TEST_F(TutorialSaveTest, BuyingTheHouseAfterTheLandCompletesSavesAndRemovesTheGuide) {
  groundOn->SetActive(true);
  houseOn->SetActive(true);
  // Also proves that a readable record with the flag unset exists already, so the true value found
  // later was written by the guide's completion.
  ASSERT_FALSE(SavedTutorial());
  MakeGuide();
  world.Frame();
  EXPECT_TRUE(GameMaster::tutorial);
  EXPECT_TRUE(SavedTutorial()) << "completion is written at once";
  EXPECT_TRUE(land->open->IsActive()) << "the for-sale markers come back";
  // The guide has to be gone after the single frame that completed it.
  EXPECT_EQ(FindNode("Tutorial"), nullptr);
}

TEST_F(TutorialSaveTest, AFinishedTutorialRemovesItselfBeforeShowingAnything) {
  // Set after SetUp has created the GameMaster and before the guide wakes, so the guide finds the
  // tutorial already finished.
  GameMaster::tutorial = true;
  // Placed arrows start active, so they are switched off here; one found active afterwards was
  // shown by the guide.
  for (Node* a : arrows) a->SetActive(false);
  MakeGuide();
  world.Frame();
  for (Node* a : arrows) EXPECT_FALSE(a->IsActive());
  EXPECT_TRUE(land->open->IsActive()) << "markers are left to the grounds";
  EXPECT_EQ(FindNode("Tutorial"), nullptr);
}

}  // namespace

/*
 * Builds two small worlds in code and checks how entering one, or starting from a saved number,
 * decides which content shows, where the player and the water stand and which colours the water
 * has. LevelController reacts to the player's collider, GameController applies the world number
 * across its list, and ThemeManager sets the first colours at once and fades later ones. These
 * meet in static state on GameMaster and the two managers, so the fixture resets it around each
 * test. A test calls Build and then a frame before it acts, because start-up places the player and
 * applies the first theme.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Material.h"
#include "engine/core/Node.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/buildings/LevelController.h"
#include "game/buildings/ThemeManager.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "tests/support/TestFiles.h"

namespace {

// The foam colours differ in alpha as well, so the fade tests also cover that channel.
const glm::vec4 water0{0.3f, 0.8f, 1.0f, 1.0f};
const glm::vec4 foam0{1.0f, 1.0f, 1.0f, 0.8f};
const glm::vec4 water1{0.1f, 1.0f, 0.6f, 1.0f};
const glm::vec4 foam1{0.9f, 1.0f, 0.5f, 0.6f};

void ExpectColor(const glm::vec4& actual, const glm::vec4& expected, float tolerance = 1e-4f) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
}

// Two worlds side by side with a shared water plane, the player and the game state, built
// inactive and activated together as the scene loader does. The frame before the first
// frame runs with `startWorld` as the saved world.
class Worlds : public ::testing::Test {
 protected:
  Engine engine;
  std::filesystem::path dataDir;
  Node* root = nullptr;
  Node* player = nullptr;
  BoxCollider* playerBody = nullptr;
  Material* waterMat = nullptr;
  ThemeManager* theme = nullptr;
  GameController* controller = nullptr;
  LevelController* world[2] = {nullptr, nullptr};
  Node* extra = nullptr;  // shown with world 0 through its content list

  // Statics outlive a test, so they are cleared before as well as after. The data path is set
  // before Build creates a GameMaster, which keeps its saves in this test's own directory.
  void SetUp() override {
    Reset();
    dataDir = test_files::FreshDir("worlds");
    Application::persistentDataPath = dataDir.string();
  }

  void TearDown() override {
    Reset();
    std::filesystem::remove_all(dataDir);
  }

  static void Reset() {
    GameMaster::ResetStatics();
    GameController::ResetStatics();
    ThemeManager::ResetStatics();
  }

  // `listedOnAwake` false hands the controller its worlds only after it woke, so a saved
  // world that none has stays as it is (the controller brings it to 0 on Awake).
  void Build(int startWorld, bool listedOnAwake = true) {
    // With the root inactive, added components do not wake yet, so their fields and references can
    // be filled in first; SetActive(true) then wakes them together.
    root = engine.CreateNode("Scene");
    root->SetActive(false);
    root->CreateChild("GameMaster")->AddComponent<GameMaster>();
    // Has to come before the activation below, so that the components waking there find
    // startWorld.
    GameMaster::world = startWorld;  // as read back from the save
    player = root->CreateChild("Player");
    player->tag = "Player";
    player->AddComponent<Rigidbody>()->isKinematic = true;
    playerBody = player->AddComponent<BoxCollider>();
    controller = root->CreateChild("GameController")->AddComponent<GameController>();
    controller->mainPlayer = player;
    BuildTheme();
    world[0] = MakeWorld(0, glm::vec3(0.0f), water0, foam0);
    world[1] = MakeWorld(1, glm::vec3(100.0f, 0.0f, 0.0f), water1, foam1);
    extra = root->CreateChild("Extra");
    world[0]->content.push_back(extra);
    if (listedOnAwake) controller->worlds = {world[0], world[1]};
    root->SetActive(true);
    // Repeats the list when it was given before waking, and supplies it for the first time when
    // listedOnAwake is false.
    controller->worlds = {world[0], world[1]};
  }

  void BuildTheme() {
    waterMat = &engine.AddMaterial("Water");
    // Black differs from the four theme colours, so a theme that was not applied shows up in the
    // colour checks.
    waterMat->SetColor("_DepthGradientShallow", glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    waterMat->SetColor("_FoamColor", glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    theme = root->CreateChild("Theme")->AddComponent<ThemeManager>();
    theme->water = root->CreateChild("Water");
    theme->waterMat = waterMat;
  }

  // The entry volume sits at the world's west edge; the content and start point inside.
  LevelController* MakeWorld(int number, const glm::vec3& at, const glm::vec4& waterColor, const glm::vec4& foamColor) {
    const std::string name = "World" + std::to_string(number);
    Node* entry = root->CreateChild(name);
    // World 0's entry lands at x -20 and world 1's at x 80. The volumes are 2 wide and the player
    // begins at the origin, so neither entry fires until a test moves one of them.
    entry->SetPosition(at + glm::vec3(-20.0f, 0.0f, 0.0f));
    BoxCollider* volume = entry->AddComponent<BoxCollider>();
    volume->SetTrigger(true);
    volume->SetSize(glm::vec3(2.0f));
    auto* level = entry->AddComponent<LevelController>();
    level->worldNumber = number;
    level->dynamic = root->CreateChild(name + "Content");
    Node* start = root->CreateChild(name + "Start");
    start->SetPosition(at + glm::vec3(3.0f, 0.0f, 4.0f));
    level->startGround = start;
    level->waterColor = waterColor;
    level->foamColor = foamColor;
    // The height depends on the number, -0.3 for world 0 and -0.4 for world 1, so the two water
    // positions differ in y as well as in x.
    level->waterPos = at + glm::vec3(0.0f, -0.3f - 0.1f * static_cast<float>(number), 0.0f);
    return level;
  }

  void Frame(float seconds = 1.0f / 60.0f) { engine.Frame(seconds); }
  // The margin keeps rounding in the summed time from adding a frame: Run(1.5f) gives 30 frames of
  // 0.05 s.
  void Run(float seconds, float frame = 0.05f) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += frame) Frame(frame);
  }
  // Calls the trigger handler directly, without the physics step, so its effects can be checked
  // before another frame runs.
  void Enter(int number) { world[number]->OnTriggerEnter(*playerBody); }

  bool Shown(int number) const { return world[number]->dynamic->IsActiveInHierarchy(); }
};

TEST_F(Worlds, ANewGameStartsInWorldZeroAtItsStartWithItsColoursAtOnce) {
  Build(0);
  Frame();
  EXPECT_TRUE(Shown(0));
  EXPECT_TRUE(extra->IsActiveInHierarchy());
  EXPECT_FALSE(Shown(1));
  EXPECT_EQ(player->Position(), world[0]->startGround->Position());
  EXPECT_EQ(theme->water->Position(), world[0]->waterPos);
  ExpectColor(theme->WaterColor(), water0);
  ExpectColor(theme->FoamColor(), foam0);
  ExpectColor(waterMat->GetColor("_DepthGradientShallow"), water0);
  // The first theme has been applied, so later changes will fade.
  EXPECT_FALSE(theme->IsStart());
}

TEST_F(Worlds, ASavedWorldShowsOnlyItselfAndPlacesThePlayerOnItsStart) {
  Build(1);
  Frame();
  EXPECT_FALSE(Shown(0));
  EXPECT_FALSE(extra->IsActiveInHierarchy());
  EXPECT_TRUE(Shown(1));
  EXPECT_EQ(player->Position(), world[1]->startGround->Position());
  EXPECT_EQ(theme->water->Position(), world[1]->waterPos);
  ExpectColor(theme->WaterColor(), water1);
}

TEST_F(Worlds, AnEntryThePlayerStandsInBeforeStartUpDoesNotOverrideTheSavedWorld) {
  Build(1);
  // The player is still at the origin until start-up moves it, so this puts world 0's entry right
  // around it.
  world[0]->node->SetPosition(player->Position());  // the player's pre-placement spot
  Run(0.2f);
  EXPECT_EQ(GameMaster::world, 1);
  EXPECT_TRUE(Shown(1));
  EXPECT_FALSE(Shown(0));
  EXPECT_EQ(player->Position(), world[1]->startGround->Position());
}

TEST_F(Worlds, WalkingIntoAnEntryMakesThatWorldCurrentAndTheNextAutosaveKeepsIt) {
  Build(0);
  Frame();
  // Goes through the physics trigger rather than Enter, so frames have to run before the world
  // changes.
  player->SetPosition(world[1]->node->Position());  // into world 1's entry volume
  Run(0.1f);
  EXPECT_EQ(GameMaster::world, 1);
  EXPECT_FALSE(Shown(0));
  EXPECT_FALSE(extra->IsActiveInHierarchy());
  EXPECT_TRUE(Shown(1));
  EXPECT_EQ(theme->water->Position(), world[1]->waterPos);  // the water jumps at once
  EXPECT_EQ(player->Position(), world[1]->node->Position());  // only start-up places the player

  Run(3.1f);  // past the 3 s autosave
  // Overwritten in memory first, so the 1 read below can only have come from the save file.
  GameMaster::world = 0;
  GameMaster::_Instance->Load();
  EXPECT_EQ(GameMaster::world, 1);
}

TEST_F(Worlds, OnlyThePlayerOpensAWorld) {
  Build(0);
  Frame();
  Node* worker = root->CreateChild("Worker");
  // The body has a collider like the player's but another tag, which is what the controller has to
  // tell apart.
  worker->tag = "AI";
  BoxCollider* body = worker->AddComponent<BoxCollider>();
  world[1]->OnTriggerEnter(*body);
  EXPECT_EQ(GameMaster::world, 0);
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(1));
}

TEST_F(Worlds, AWorldChangeFadesTheWaterLinearlyOverThreeSeconds) {
  Build(0);
  Frame();
  Enter(1);
  Frame(0.0f);  // the fades start from the colours the material has now
  ExpectColor(theme->WaterColor(), water0, 1e-3f);
  // Half of the three seconds, so the water should be near (0.2, 0.9, 0.8, 1). One 0.05 s frame
  // moves the fastest channel, the foam's blue, by about 0.008, so the 0.02 tolerance allows
  // roughly two frames of slip.
  Run(1.5f);
  ExpectColor(theme->WaterColor(), (water0 + water1) * 0.5f, 0.02f);
  ExpectColor(theme->FoamColor(), (foam0 + foam1) * 0.5f, 0.02f);
  // Brings the total to 3.1 s, just past the end, where the default tight tolerance applies again.
  Run(1.6f);
  ExpectColor(theme->WaterColor(), water1);
  ExpectColor(theme->FoamColor(), foam1);
}

TEST_F(Worlds, CrossingBackDuringAFadeFadesFromTheColoursReachedSoFar) {
  Build(0);
  Frame();
  Enter(1);
  Run(1.5f);
  const glm::vec4 reached = theme->WaterColor();
  Enter(0);
  // One tween for the water colour and one for the foam; four would mean the old pair still ran
  // and fought over the same material.
  EXPECT_EQ(Tween::ActiveCount(), 2);  // the fade toward world 1 has stopped
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(1));
  Run(1.5f);
  // Red tells the cases apart: from about 0.2 reached, halfway to 0.3 is 0.25, whereas a fade
  // restarted from world 1's full colour would stand at 0.2, outside the tolerance.
  ExpectColor(theme->WaterColor(), (reached + water0) * 0.5f, 0.02f);
  Run(1.6f);
  ExpectColor(theme->WaterColor(), water0);
  ExpectColor(theme->FoamColor(), foam0);
}

TEST_F(Worlds, EnteringTheCurrentWorldAgainKeepsItsColoursAndReplacesTheWater) {
  Build(0);
  Frame();
  // Moved away on purpose, so finding it back at waterPos proves that entering the current world
  // again still places the water.
  theme->water->SetPosition(glm::vec3(7.0f, 7.0f, 7.0f));
  Enter(0);
  Run(1.0f);
  EXPECT_EQ(GameMaster::world, 0);
  EXPECT_TRUE(Shown(0));
  EXPECT_EQ(theme->water->Position(), world[0]->waterPos);
  ExpectColor(theme->WaterColor(), water0);
  ExpectColor(theme->FoamColor(), foam0);
}

TEST_F(Worlds, ASavedWorldThatNoWorldHasBecomesWorldZero) {
  Build(5);
  Frame();
  EXPECT_EQ(GameMaster::world, 0);
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(1));
  EXPECT_EQ(player->Position(), world[0]->startGround->Position());
}

TEST_F(Worlds, WithNoMatchingWorldAllStayHiddenAndTheFirstChangeSetsColoursAtOnce) {
  Build(5, false);
  Frame();
  EXPECT_FALSE(Shown(0));
  EXPECT_FALSE(Shown(1));
  // No world matched 5, so nothing moved the player from where it was created.
  EXPECT_EQ(player->Position(), glm::vec3(0.0f));
  EXPECT_TRUE(theme->IsStart());
  Enter(1);
  // No frame runs between Enter and this check, so a fade would still show the old black here.
  ExpectColor(theme->WaterColor(), water1);
  ExpectColor(theme->FoamColor(), foam1);
  EXPECT_TRUE(Shown(1));
}

TEST_F(Worlds, ExactColoursLeaveTheFirstThemeImmediate) {
  Build(5, false);
  Frame();
  theme->SetThemeExact(water0, foam0);
  ExpectColor(theme->WaterColor(), water0);
  // SetThemeExact leaves the start flag alone, so the SetTheme that follows still counts as the
  // first and applies without a fade.
  EXPECT_TRUE(theme->IsStart());
  theme->SetTheme(water1, foam1);
  ExpectColor(theme->WaterColor(), water1);
}

TEST_F(Worlds, WithoutAThemeManagerWorldsStillSwitch) {
  Build(0);
  Frame();
  Destroy(theme);
  // The frame lets the destruction take effect before _instance is checked.
  Frame();
  ASSERT_EQ(ThemeManager::_instance, nullptr);
  Enter(1);
  EXPECT_FALSE(Shown(0));
  EXPECT_TRUE(Shown(1));
}

TEST_F(Worlds, TheControllerSkipsADestroyedWorld) {
  Build(0);
  Frame();
  // The test leaves controller->worlds untouched, so its first entry refers to a destroyed world
  // when SetWorld goes through the list.
  Destroy(world[0]->node);
  Frame();
  GameMaster::world = 1;
  controller->SetWorld(1);
  EXPECT_TRUE(Shown(1));
}

}  // namespace

/*
 * Drives the player's harvesting through a small world: plants enter the reach list, blows take
 * seeds from them, and pickups become a carried stack that is handed out piece by piece. Blows
 * read the list in corns, while collecting and handing out keep three things in step: the stack of
 * nodes, the counts per kind in GameMaster and the HUD's corn text. Those counts and the sound and
 * vibration logs are shared static state, so the fixture resets managers first and several tests
 * compare a log before and after an action. Most tests run a frame before acting, and the restore
 * test fills the saved counts before its first frame because the stack is rebuilt from them there.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/platform/LocalVibrationService.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scenefile/StateDump.h"
#include "engine/ui/Text.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/CornScript.h"
#include "game/harvest/ParticleManager.h"
#include "game/player/Grid3D.h"
#include "game/player/PlayerMovement.h"
#include "game/services/AudioManager.h"
#include "game/services/AudioObject.h"
#include "game/services/VibrationManager.h"
#include "game/state/GameMaster.h"
#include "game/ui/WindowManager.h"
#include "tests/game/harvest/HarvestWorld.h"

namespace {

using Counts = std::vector<std::pair<int, int>>;

// Copies the counts into a vector of pairs in the container's own order, so a comparison checks
// the order of the kinds as well as the numbers.
Counts Entries() { return Counts(GameMaster::collectdCorns.begin(), GameMaster::collectdCorns.end()); }

// The harvest world plus the HUD's corn text, the vibration manager and the punch sound.
class PlayerHarvest : public ::testing::Test {
 protected:
  // The world member is constructed before this body runs, so the magnet level set here overrides
  // whatever the world set up. Static manager state outlives a single test, which is why the
  // resets come before the new managers are added.
  PlayerHarvest() {
    VibrationManager::ResetStatics();
    AudioManager::ResetStatics();
    WindowManager::ResetStatics();
    GameMaster::lvl_magnet = -10;  // seeds stay on the ground unless a test says otherwise
    Engine& engine = world.engine;
    engine.CreateNode("Vibration")->AddComponent<VibrationManager>();
    Node* sound = engine.CreateNode("Punch");
    sound->AddComponent<AudioSource>()->clip = "punch";
    auto* punch = sound->AddComponent<AudioObject>();
    // The sound's node and clip are set up first because the manager only gets a pointer to the
    // finished punch object.
    engine.CreateNode("Audio")->AddComponent<AudioManager>()->punch = punch;
    Node* hud = engine.CreateNode("Hud");
    windows = hud->AddComponent<WindowManager>();
    cornText = engine.CreateNode("CornText", hud)->AddComponent<Text>();
    windows->cornTxt = cornText;
  }

  // The play log grows with each sound, so tests take this number before a blow and check the
  // difference instead of an absolute count.
  int Plays() const { return static_cast<int>(AudioSystem::Get()->PlayLog().size()); }

  // A collider of `tag` on its own node, for the trigger handlers.
  Collider& Volume(Node* owner, const std::string& tag) {
    // The collider sits on a child of the owner, so a trigger handler that receives it must get
    // from there to the plant or pickup above it.
    Node* n = world.engine.CreateNode("Volume", owner);
    n->tag = tag;
    return *n->AddComponent<BoxCollider>();
  }

  HarvestWorld world;
  WindowManager* windows = nullptr;
  Text* cornText = nullptr;
};

// One row of the power table: the inputs that are written to GameMaster and the player, and the
// whole number GetPower must return for them.
struct PowerCase {
  int style;
  int level;
  bool powerUp;
  int power;
};

class PunchPower : public ::testing::TestWithParam<PowerCase> {};

// Builds its own world instead of using PlayerHarvest, since GetPower needs only the two
// GameMaster values and the player's flag, and no frame has to run before the call.
TEST_P(PunchPower, GrowsWithTheStyleTheUpgradeAndThePowerUp) {
  const PowerCase c = GetParam();
  HarvestWorld world;
  GameMaster::masterMove = c.style;
  GameMaster::lvl_PunchPower = c.level;
  world.player->isOnPower = c.powerUp;
  EXPECT_EQ(world.player->GetPower(), c.power);
}

// Rows in pairs differ only in the power-up, which multiplies the result by ten: 21 becomes 210
// and 31 becomes 310.
INSTANTIATE_TEST_SUITE_P(Table, PunchPower,
                         ::testing::Values(PowerCase{0, 1, false, 21}, PowerCase{0, 1, true, 210},
                                           PowerCase{2, 10, false, 31}, PowerCase{2, 10, true, 310},
                                           PowerCase{5, 80, false, 115}));

// Layer 1 of the player's animator holds the punches; the weight eases a fifth of the way
// (10 × the 0.02 s physics step) toward 1 while a plant is in reach and toward 0 otherwise,
// whatever the frame length.
struct FadeCase {
  // Used both for the generated test name and for failure output, so it may hold only letters,
  // digits and underscores and must differ between rows.
  const char* name;
  bool plantInReach;
  float startWeight;
  // The weight expected after each successive frame; its length also sets how many frames the test
  // runs.
  std::vector<float> perFrame;
};

// GoogleTest finds this by argument-dependent lookup and prints the name; without it a failing
// case would be shown as raw bytes.
void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }

class PunchLayerFade : public ::testing::TestWithParam<FadeCase> {};

TEST_P(PunchLayerFade, MovesAFifthOfTheWayEachFrame) {
  const FadeCase c = GetParam();
  HarvestWorld world;
  auto* anim = world.player->node->AddComponent<Animator>();
  // The punch layer has to be second in the list, because the player fades the layer with index 1.
  anim->controller = R"({"parameters": {"Speed": 0},
    "clips": {"Idle": {"length": 1, "loop": true}, "Jab": {"length": 0.4, "loop": true}},
    "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}]},
               {"name": "Punch", "states": [{"name": "0", "clip": "Jab"}]}]})";
  world.player->anim = anim;
  // This frame runs before the start weight is set, so its own step of the fade cannot disturb the
  // first expected value.
  world.Frame();
  // Being in reach means being listed in corns: the plant stands 30 units away and still makes the
  // weight rise.
  if (c.plantInReach) world.player->corns = {world.MakePlant(0, 10, {0, 0, 30})};
  anim->SetLayerWeight(1, c.startWeight);
  for (size_t i = 0; i < c.perFrame.size(); ++i) {
    // A frame of 1/60 s is shorter than the 0.02 s physics step, yet each one must move the weight
    // by a full fifth of the remaining distance.
    world.Frame(1.0f / 60.0f);
    EXPECT_NEAR(anim->GetLayerWeight(1), c.perFrame[i], 1e-4f) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PunchLayerFade,
                         ::testing::Values(FadeCase{"FadesInInReach", true, 0.0f, {0.2f, 0.36f, 0.488f}},
                                           FadeCase{"FadesOutWithNothingInReach", false, 1.0f, {0.8f, 0.64f, 0.512f}},
                                           FadeCase{"StaysOutWithNothingInReach", false, 0.0f, {0.0f, 0.0f}},
                                           FadeCase{"StaysInInReach", true, 1.0f, {1.0f, 1.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The division is a whole-number one that drops the remainder, so four events of 5 seeds take 20
// and not 21. The second blow is undivided and takes 95 - 21 = 74.
TEST_F(PlayerHarvest, ABlowDividesThePowerByTheEventsCount) {
  CornScript* plant = world.MakePlant(0, 100);
  world.player->corns.push_back(plant);
  world.Frame();
  world.player->OnHitCorns(4);
  EXPECT_EQ(plant->seeds.size(), 95u) << "21 / 4 = 5 seeds";
  world.player->OnHitCorns(1);
  EXPECT_EQ(plant->seeds.size(), 74u);
}

// The power is not shared out between plants: both lose the full 21 seeds, 50 - 21 = 29. Vibration
// and sound belong to the blow, so two plants must not double them.
TEST_F(PlayerHarvest, OneBlowHitsEveryPlantInReachWithOneVibrationAndOneSound) {
  CornScript* a = world.MakePlant(0, 50);
  CornScript* b = world.MakePlant(0, 50, {2, 0, 0});
  world.player->corns = {a, b};
  world.Frame();
  // Capturing starts after the frame, so only what the blow itself logs is counted.
  LogCapture log;
  const int before = Plays();
  world.player->OnHitCorns(1);
  EXPECT_EQ(a->seeds.size(), 29u);
  EXPECT_EQ(b->seeds.size(), 29u);
  EXPECT_EQ(log.Count("vibrate"), 1);
  const auto& felt = LocalVibrationService::Current()->Records();
  // Stops the test on an empty record list, because calling back() on an empty vector is
  // undefined.
  ASSERT_FALSE(felt.empty());
  EXPECT_EQ(felt.back().kind, VibrationRecord::Kind::oneShot) << "a punch is a medium tap";
  EXPECT_EQ(felt.back().durations, (std::vector<std::int64_t>{40}));
  EXPECT_EQ(felt.back().amplitudes, (std::vector<int>{170}));
  EXPECT_EQ(Plays() - before, 1);
}

TEST_F(PlayerHarvest, ABlowWithNothingInReachNeitherVibratesNorSounds) {
  world.Frame();
  LogCapture log;
  const int before = Plays();
  world.player->OnHitCorns(1);
  EXPECT_EQ(log.Count("vibrate"), 0);
  EXPECT_EQ(Plays(), before);
}

// The reach list can still refer to a plant whose node was destroyed without a trigger exit. The
// blow has to discard that entry and go on to the living plant, which still takes its full 21
// seeds.
TEST_F(PlayerHarvest, APlantDestroyedElsewhereIsDroppedAtTheNextBlow) {
  CornScript* gone = world.MakePlant(0, 50);
  CornScript* kept = world.MakePlant(0, 50, {2, 0, 0});
  world.player->corns = {gone, kept};
  world.Frame();
  Destroy(gone->node);
  world.Frame();
  world.player->OnHitCorns(1);
  // A wrong size ends the test here, before the first element is read.
  ASSERT_EQ(world.player->corns.size(), 1u);
  EXPECT_EQ(world.player->corns[0].Get(), kept);
  EXPECT_EQ(kept->seeds.size(), 29u);
}

// The blow of 21 exceeds the 3 seeds of the weak plant, which completes and is removed from the
// list while OnHitCorns is still walking through it. The walk must survive that change, and the
// other plant must be hit exactly once.
TEST_F(PlayerHarvest, APlantCompletedByTheBlowLeavesTheReachListMidWalk) {
  CornScript* first = world.MakePlant(0, 50);
  CornScript* weak = world.MakePlant(0, 3, {2, 0, 0});
  world.player->corns = {first, weak};
  world.Frame();
  world.player->OnHitCorns(1);
  EXPECT_TRUE(weak->complete);
  ASSERT_EQ(world.player->corns.size(), 1u);
  EXPECT_EQ(first->seeds.size(), 29u);
}

// Handing out works from the end of the stack, so the kind collected last leaves first. A kind
// that runs out keeps an entry with count 0, as {3, 0} shows, until the last piece of all is gone;
// then the whole list is emptied.
TEST_F(PlayerHarvest, CountsPerKindThroughCollectHandOutAndEmpty) {
  for (int kind : {1, 1, 3}) world.player->CollectCorn(world.MakePickup(kind), true);
  EXPECT_EQ(Entries(), (Counts{{1, 2}, {3, 1}}));
  EXPECT_EQ(cornText->text, "3");
  Node* top = world.player->GetCorn();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->GetComponent<Collectibles>()->number, 3);
  EXPECT_EQ(top->GetParent(), world.grid->node) << "the caller moves it away";
  EXPECT_EQ(Entries(), (Counts{{1, 2}, {3, 0}}));
  world.player->GetCorn();
  world.player->GetCorn();
  EXPECT_TRUE(GameMaster::collectdCorns.empty());
  EXPECT_EQ(cornText->text, "0");
}

// Five pieces collected and one handed out must leave 4 in the dump, so the dumped number follows
// the current stack and not the total collected.
TEST_F(PlayerHarvest, TheStateDumpTellsHowManyPiecesAreCarried) {
  for (int i = 0; i < 5; ++i) world.player->CollectCorn(world.MakePickup(0), true);
  world.player->GetCorn();
  EXPECT_EQ(StateDump::DumpAll().at("carried"), 4);
}

// The marker text would be overwritten if GetCorn refreshed the HUD before finding the stack
// empty.
TEST_F(PlayerHarvest, GetCornOnAnEmptyStackReturnsNothingAndLeavesTheText) {
  cornText->text = "unchanged";
  EXPECT_EQ(world.player->GetCorn(), nullptr);
  EXPECT_EQ(cornText->text, "unchanged");
}

// Switching off the collider and marking the pickup done go together, so a piece already in the
// stack is no longer something to pick up.
TEST_F(PlayerHarvest, ACollectedPickupIsDoneSilentAndShowsPlusOne) {
  Collectibles* pickup = world.MakePickup(2);
  auto* box = pickup->node->AddComponent<BoxCollider>();
  world.player->CollectCorn(pickup, true);
  EXPECT_TRUE(pickup->done);
  EXPECT_FALSE(box->IsEnabled());
  ASSERT_EQ(world.particles->texts.size(), 1u);
  EXPECT_TRUE(world.particles->texts[0]->IsActive());
}

// Kind 2 is saved before kind 0, so the expected order shows that the saved order is kept and not
// sorted by number. The counts must come out unchanged: counting the restored pieces again would
// turn {2, 3} into {2, 6}.
TEST_F(PlayerHarvest, RestoresTheStackFromTheSavedCountsInTheirOrder) {
  GameMaster::collectdCorns.Add(2, 3);
  GameMaster::collectdCorns.Add(0, 1);
  world.Frame();
  std::vector<int> kinds;
  for (const auto& n : world.player->cornTransforms) kinds.push_back(n->GetComponent<Collectibles>()->number);
  EXPECT_EQ(kinds, (std::vector<int>{2, 2, 2, 0}));
  EXPECT_EQ(cornText->text, "4");
  EXPECT_EQ(Entries(), (Counts{{2, 3}, {0, 1}}));
  EXPECT_TRUE(world.particles->texts.empty()) << "no \"+1\" for restored corn";
}

// Entries are not merged: entering the same volume twice lists the plant twice, and each exit
// removes one entry, so the plant stays in reach until the exits match the entries.
TEST_F(PlayerHarvest, TriggersAddPlantsInReachAndCollectPickups) {
  CornScript* plant = world.MakePlant(0, 10);
  CornScript* done = world.MakePlant(0, 10, {3, 0, 0});
  // Set before the trigger fires, since the handler looks at completeness when the player enters.
  done->complete = true;
  Collider& reach = Volume(plant->node, "corn");
  world.player->OnHarvestTriggerEnter(reach);
  world.player->OnHarvestTriggerEnter(Volume(done->node, "corn"));
  world.player->OnHarvestTriggerEnter(reach);
  EXPECT_EQ(world.player->corns.size(), 2u) << "entered twice, listed twice; complete plants never";
  world.player->OnTriggerExit(reach);
  EXPECT_EQ(world.player->corns.size(), 1u) << "one exit takes one entry";

  Collectibles* pickup = world.MakePickup(1);
  world.player->OnHarvestTriggerEnter(Volume(pickup->node, "collectible"));
  ASSERT_EQ(world.player->cornTransforms.size(), 1u);
  EXPECT_EQ(Entries(), (Counts{{1, 1}}));
}

// The toggle reacts to the press and not to the held state. The frame after each release lets the
// input see the key up, so that the next push counts as a new press.
TEST_F(PlayerHarvest, TheZKeyTogglesThePunchPowerUpOnEachPress) {
  world.Frame();
  for (const bool expected : {true, false, true}) {
    Input::PushKey("Z", true);
    world.Frame();
    EXPECT_EQ(world.player->isOnPower, expected);
    world.Frame();  // held, not pressed again: no second toggle
    EXPECT_EQ(world.player->isOnPower, expected);
    Input::PushKey("Z", false);
    world.Frame();
  }
}

TEST_F(PlayerHarvest, PunchPowerScalesTheFists) {
  Node* fist = world.engine.CreateNode("Fist", world.player->node);
  world.player->boxing = {fist};
  world.player->PunchPower(true);
  // The fists change size over time, so the test lets 1.1 s pass before measuring. The power needs
  // no such wait in the table test above, where the flag alone decides it.
  world.Run(1.1f);
  EXPECT_NEAR(fist->LocalScale().x, 2.0f, 1e-4f);
  EXPECT_EQ(world.player->GetPower(), 210);
  world.player->PunchPower(false);
  world.Run(1.1f);
  EXPECT_NEAR(fist->LocalScale().x, 1.0f, 1e-4f);
}

}  // namespace

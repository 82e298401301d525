/*
 * Plays the real farm scene in frames of a sixtieth of a second and checks that its parts work
 * together: tutorial, quest pointer, harvest payments, rank locks and sounds. Each test first
 * makes sure that the scene loaded without error, since everything after that looks up nodes by
 * path. Purchases go through Buy, which supplies the money or corn and puts the player on the
 * spot, so the game's own triggers do the paying. Tests not about the tutorial mark it done first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "game/buildings/Buyable_Building.h"
#include "game/buildings/Buyable_Ground.h"
#include "game/buildings/Trigger_Open_Corn.h"
#include "game/buildings/TutorialScript.h"
#include "game/player/PlayerMovement.h"
#include "game/harvest/CornHolderScript.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/CornScript.h"
#include "game/harvest/IdleCornStorage.h"
#include "game/harvest/PowerUpManager.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/QuestGuide.h"
#include "game/ui/WindowQuestPointer.h"
#include "tests/support/GameSceneFixture.h"

namespace {

class FarmScene : public GameSceneFixture {
 protected:
  FarmScene() : GameSceneFixture("farm-scene") {}
  void Run(float seconds) {
    // The small slack keeps rounding in the summed time from adding a frame: Run(0.1f) gives six
    // frames, not seven.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 60.0f) engine.Frame(1.0f / 60.0f);
  }
  Node* Player() const { return GameController::_instance->mainPlayer.Get(); }
  // Stands on the payment spot of the object at `path` with the money for it, until it opens.
  void Buy(const char* path) {
    auto* object = FindNode(path)->GetComponent<BuyableObject>();
    // A failed ASSERT leaves only this helper; the calling test goes on after it.
    ASSERT_NE(object, nullptr) << path;
    Node* spot = QuestGuideSpot(*object);
    ASSERT_NE(spot, nullptr) << path;
    // The type of the spot decides the means of payment: a corn spot needs exactly the remaining
    // price as pieces on the player's stack, any other spot needs it as money.
    if (spot->GetComponent<Trigger_Open_Corn>()) Carry(object->coinToOpen);
    else GameMaster::money += object->coinToOpen;
    Player()->SetPosition(spot->Position());
    // At most 1200 frames, or 20 seconds of game time, so a payment that gets stuck ends in a
    // failed check and not in an endless loop.
    for (int i = 0; i < 60 * 20 && object->coinToOpen > 0; ++i) engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(object->coinToOpen, 0) << path << " opened";
    // Takes the player off the spot, so that later frames do not run with the player still
    // standing there.
    Player()->SetPosition(glm::vec3(0.0f));
    Run(0.1f);
  }
  void Carry(int count) {
    auto* player = Player()->GetComponent<PlayerMovement>();
    // Each piece is a new pickup of kind 0, collected directly with no frame in between, so the
    // whole stack is there at once.
    for (int i = 0; i < count; ++i) player->CollectCorn(GameController::_instance->CreateCorn(0)->GetComponent<Collectibles>(), true);
  }
  static Node* QuestGuideSpot(const BuyableObject& object) {
    // Grounds and buildings keep their spot at different depths. The paths are tried in this order
    // and the first match wins; an object with none of them gives null.
    for (const char* path : {"ForSale/Spot", "Site/Sale/Spot", "Site/Spot"})
      if (Node* spot = object.node->Find(path)) return spot;
    return nullptr;
  }
  QuestGuide* Guide() const { return engine.FindObjectOfType<QuestGuide>(); }
  // Null when the pointer has nothing to point at, so a test that follows the result further needs
  // a goal to exist.
  Node* Target() const { return Guide()->pointer->target.Get(); }
};

TEST_F(FarmScene, TheTutorialLeadsToTheUpgradeHouseAndCompletesThere) {
  ASSERT_EQ(error, std::nullopt);
  Run(0.1f);
  auto* guide = engine.FindObjectOfType<TutorialScript>();
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(guide->cornArrows->IsActiveInHierarchy());
  // Called by hand so that the target is up to date right here, without depending on when the
  // guide next refreshes itself.
  Guide()->Refresh();
  EXPECT_EQ(Target()->GetParent(), guide->cornArrows.Get()) << "the pointer follows the tutorial";

  GameMaster::money = TutorialScript::moneyForLand;
  Run(0.1f);
  EXPECT_TRUE(guide->landArrow->IsActiveInHierarchy());
  // The money was needed only to bring up the land hint. Back at zero, the land is paid for with
  // just what Buy hands over.
  GameMaster::money = 0;
  Buy("Land/GroundWest");
  ASSERT_TRUE(guide->buyArrow->IsActiveInHierarchy()) << "the fourth hint: buy the upgrade house";
  EXPECT_FALSE(guide->landArrow->IsActiveInHierarchy());
  Guide()->Refresh();
  EXPECT_EQ(Target(), guide->buyArrow.Get());
  // Buying land moves the hints on but does not finish the tutorial; only the purchase below sets
  // the flag.
  EXPECT_FALSE(GameMaster::tutorial);

  Buy("UpgradeHouse");
  EXPECT_TRUE(GameMaster::tutorial) << "completed at the upgrade house";
  EXPECT_EQ(FindNode("Tutorial"), nullptr);
  EXPECT_TRUE(FindNode("UpgradeHouse/Built/Entrance")->IsActiveInHierarchy());
}

TEST_F(FarmScene, TheQuestPointerMovesOnAsEachGoalIsReached) {
  ASSERT_EQ(error, std::nullopt);
  // While the tutorial runs, the pointer follows its hints; marked as done, the goals below
  // decide.
  GameMaster::tutorial = true;
  Run(0.1f);
  QuestGuide& guide = *Guide();
  guide.Refresh();
  Node* first = FindNode("Land/GroundNorth/ForSale/Spot");
  EXPECT_EQ(Target(), first) << "the cheapest pad: 30 corn";

  Buy("Land/GroundNorth");
  guide.Refresh();
  EXPECT_EQ(Target(), FindNode("Land/GroundWest/ForSale/Spot")) << "then the next cheapest";

  Buy("IdleCorn/IdleStorage");
  auto* storage = FindNode("IdleCorn/IdleStorage/Built/Storage")->GetComponent<IdleCornStorage>();
  ASSERT_TRUE(storage->IsActiveAndEnabled());
  // Long enough to fill the storage: the time per piece multiplied by its capacity, plus five
  // seconds to spare.
  Run(storage->GetMaxCount() * storage->GetSpeedTimer() + 5.0f);
  ASSERT_GE(storage->count, storage->GetMaxCount());
  guide.Refresh();
  EXPECT_EQ(Target(), storage->node) << "a full producer comes before buying";

  // 1 << 30 is about 1.07 billion, more than enough for the bridge and still only half of what an
  // int can hold.
  GameMaster::money = 1 << 30;
  // A full producer comes before buying, so the storage is emptied; otherwise the pointer would
  // stay on it.
  storage->count = 0;
  guide.Refresh();
  EXPECT_EQ(Target(), FindNode("Bridge/Site/Sale/Spot")) << "money enough for the bridge";

  guide.rules.clear();
  guide.Refresh();
  EXPECT_EQ(Target(), nullptr) << "nothing to point at hides the pointer";
  // Refresh only clears the target; the frames let the pointer react to that before its visibility
  // is checked.
  Run(0.1f);
  EXPECT_FALSE(Guide()->pointer->pointerRectTransform->node->IsActiveInHierarchy());
}

TEST_F(FarmScene, HarvestingTheWindmillFieldPaysTheWindmillDown) {
  ASSERT_EQ(error, std::nullopt);
  Run(0.1f);
  auto* windmill = FindNode("Windmill")->GetComponent<Buyable_Building>();
  ASSERT_NE(windmill, nullptr);
  const int full = windmill->coinToOpen;
  auto* plot = FindNode("Field4/Plot0")->GetComponent<CornHolderScript>();
  ASSERT_TRUE(plot->currentCorn);
  // This link is how the harvest reaches the windmill: the plant knows the building it pays for.
  EXPECT_EQ(plot->currentCorn->building.Get(), windmill);
  while (plot->currentCorn && !plot->currentCorn->complete) plot->currentCorn->GetHit(100, true);
  // However many blows it took, the finished plant has paid 100 in total.
  EXPECT_EQ(windmill->coinToOpen, full - 100);

  // Leaves exactly 100 to pay, the worth of one plant, so the next harvest alone has to open the
  // mill.
  windmill->SpendCoinToOpen(windmill->coinToOpen - 100);
  auto* other = FindNode("Field4/Plot1")->GetComponent<CornHolderScript>();
  // The loop below watches this one plant, whatever the plot does with currentCorn in the
  // meantime.
  CornScript* plant = other->currentCorn.Get();
  while (!plant->complete) plant->GetHit(100, false);  // a worker's blows pay as well
  EXPECT_EQ(windmill->coinToOpen, 0);
  EXPECT_TRUE(FindNode("Windmill/Built/Mill")->IsActiveInHierarchy()) << "the mill grinds its own corn";
  EXPECT_EQ(GameMaster::buildings[windmill->buildingName], 0);
}

// Before the bridge the farm's east yard has two places more, each behind the lock of its
// rank and paid with corn: a second idle storage and a scarecrow.
TEST_F(FarmScene, TheEastYardsPlacesWaitForTheirRanksAndTakeCorn) {
  ASSERT_EQ(error, std::nullopt);
  GameMaster::tutorial = true;
  Run(0.1f);
  for (const char* path : {"EastYard/IdleStorage", "EastYard/Scarecrow"}) {
    auto* building = FindNode(path)->GetComponent<Buyable_Building>();
    ASSERT_NE(building, nullptr) << path;
    ASSERT_TRUE(building->rankObj) << path;
    // The rank given to the first place is still in force when the second is checked, so the
    // scarecrow must still be locked at the storage's rank.
    EXPECT_TRUE(building->rankObj->IsActiveInHierarchy()) << path << " is locked in a new game";
    EXPECT_FALSE(FindNode(std::string(path) + "/Site/Sale/Spot")->IsActiveInHierarchy()) << path;
    GameMaster::rank = building->rankToOpen;
    // Setting the rank directly tells no building about it, so the check that lifts the lock is
    // called here.
    building->CheckRank();
    EXPECT_FALSE(building->rankObj->IsActiveInHierarchy()) << path;
    ASSERT_NE(FindNode(std::string(path) + "/Site/Sale/Spot")->GetComponent<Trigger_Open_Corn>(), nullptr) << path;
    Buy(path);
  }
  auto* storage = FindNode("EastYard/IdleStorage/Built/Storage")->GetComponent<IdleCornStorage>();
  EXPECT_TRUE(storage->IsActiveAndEnabled());
  EXPECT_EQ(storage->cornNumber, 2);
}

}  // namespace

namespace {

// Searches everything played since the log was last cleared. Clear it before the action under
// test, or an earlier sound will satisfy the check.
bool Heard(const std::string& clip) {
  for (const AudioPlayRecord& played : AudioSystem::Get()->PlayLog())
    if (played.clip == clip) return true;
  return false;
}

TEST_F(FarmScene, MoneyComingInOpeningsClicksAndTheMeadowAreHeard) {
  ASSERT_EQ(error, std::nullopt);
  GameMaster::tutorial = true;
  Run(0.1f);
  AudioSystem& audio = *AudioSystem::Get();
  EXPECT_TRUE(Heard("meadow")) << "the loop starts with the scene";
  audio.ClearPlayLog();
  GameController::_instance->AddMoney(10, false);
  EXPECT_TRUE(Heard("coin"));
  audio.ClearPlayLog();
  Buy("Land/GroundWest");
  EXPECT_TRUE(Heard("pop"));
  audio.ClearPlayLog();
  Button* button = nullptr;
  // Takes the first button that can be pressed, so the test does not depend on a particular button
  // in the scene.
  for (Button* b : engine.SceneRoot().GetComponentsInChildren<Button>())
    if (b->interactable && !button) button = b;
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->Click());
  EXPECT_TRUE(Heard("click")) << button->node->Path();
}

// Returns the pitches in the order of the log, so a sorted result means that the sound climbed
// over time.
std::vector<float> PitchesOf(const std::string& clip) {
  std::vector<float> pitches;
  for (const AudioPlayRecord& played : AudioSystem::Get()->PlayLog())
    if (played.clip == clip) pitches.push_back(played.pitch);
  return pitches;
}

// Quick pickups and the steps of one payment climb in pitch; rank-ups and power-ups sound.
TEST_F(FarmScene, PickupsPaymentsRankUpsAndPowerUpsAreHeard) {
  ASSERT_EQ(error, std::nullopt);
  GameMaster::tutorial = true;
  Run(0.1f);
  AudioSystem& audio = *AudioSystem::Get();
  audio.ClearPlayLog();
  // No frame runs between the four pickups, so they count as quick ones and each gives its own
  // tick.
  Carry(4);
  const std::vector<float> ticks = PitchesOf("tick");
  ASSERT_EQ(ticks.size(), 4u);
  EXPECT_EQ(ticks.front(), 1.0f);
  // Sorting alone would accept four equal pitches, so the last must also be higher than the first.
  EXPECT_TRUE(std::is_sorted(ticks.begin(), ticks.end()) && ticks.back() > ticks.front()) << "quick pickups climb";
  audio.ClearPlayLog();
  Buy("Land/GroundWest");
  const std::vector<float> steps = PitchesOf("pay");
  ASSERT_GE(steps.size(), 3u);
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()) && steps.back() > steps.front()) << "payment steps climb";
  EXPECT_TRUE(Heard("pop")) << "the opening";
  audio.ClearPlayLog();
  // The amount grows with the rank, 50 at rank 1, and is enough to bring on the rank-up.
  GameController::_instance->AddRankProgress(GameMaster::rank * 50);
  EXPECT_TRUE(Heard("fanfare"));
  audio.ClearPlayLog();
  PowerUpManager::_instance->GetPower();
  EXPECT_TRUE(Heard("power_start"));
  PowerUpManager::_instance->OnCompletePower();
  // The second call finds no power-up running and must stay silent, which leaves a single end
  // sound in the log.
  PowerUpManager::_instance->OnCompletePower();
  EXPECT_EQ(PitchesOf("power_end").size(), 1u) << "only a running power-up ends with a sound";
}

}  // namespace

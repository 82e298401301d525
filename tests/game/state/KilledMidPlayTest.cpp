// The game played a little and killed: no quit handler runs, so only what was already in
// the save file counts. The next start must find the player's progress whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/platform/FileStore.h"
#include "game/buildings/BuyableObject.h"
#include "game/buildings/Trigger_Open.h"
#include "game/buildings/Trigger_Open_Corn.h"
#include "game/harvest/CartScript.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/CornHolderScript.h"
#include "game/harvest/CornScript.h"
#include "game/state/SaveRecordCodec.h"
#include "game/ui/MasterLine.h"
#include "game/ui/MasterPanel.h"
#include "tests/support/GameLaunch.h"

namespace fs = std::filesystem;

namespace {

class KilledMidPlay : public GameLaunch {
 protected:
  KilledMidPlay() : GameLaunch("killed") {}
};

// Every payment is credited to the price in the same save that takes the money, however
// the visit ends: killed while standing on the spot, or right after stepping off it.
TEST_F(KilledMidPlay, MoneyPaidAtASpotIsCreditedToThePriceAfterARestart) {
  for (const int frames : {29, 47, 61, 90}) {
    for (const bool leaveFirst : {false, true}) {
      SCOPED_TRACE("frames " + std::to_string(frames) + (leaveFirst ? ", left first" : ", killed on the spot"));
      Launch();
      auto* spot = Find<Trigger_Open>();
      ASSERT_NE(spot, nullptr);
      const std::string key = spot->mainBuilding->buildingName;
      const int price = 1000000;  // so that the spot does not open
      spot->mainBuilding->coinToOpen = price;
      spot->mainBuilding->StorePrice();
      GameMaster::money = 100000;
      Save();
      StandOn(*spot->node);
      Frames(frames);
      if (leaveFirst) {
        WalkAway();
        Frames(2);
      }
      const int paid = 100000 - GameMaster::money;
      ASSERT_GT(paid, 0);
      ASSERT_LT(paid, price) << "the spot must not open in this test";
      Kill();

      Launch();
      EXPECT_EQ(GameMaster::money, 100000 - paid);
      EXPECT_EQ(GameMaster::buildings[key], price - paid);
      fs::remove_all(dir);
      fs::create_directories(dir);
    }
  }
}

TEST_F(KilledMidPlay, CornPaidAtASpotIsCreditedToThePriceAfterARestart) {
  Launch();
  auto* spot = Find<Trigger_Open_Corn>();
  ASSERT_NE(spot, nullptr);
  const std::string key = spot->mainBuilding->buildingName;
  const int price = spot->mainBuilding->coinToOpen;
  for (int i = 0; i < 100; ++i) Movement()->CollectCorn(GameController::_instance->CreateCorn(0)->GetComponent<Collectibles>(), true);
  Save();
  StandOn(*spot->node);
  Frames(50);  // two batches of five
  WalkAway();
  Frames(1);
  const int paid = 100 - Carried();
  ASSERT_GT(paid, 0);
  ASSERT_LT(paid, price);
  Kill();

  Launch();
  EXPECT_EQ(Carried(), 100 - paid);
  EXPECT_EQ(static_cast<int>(Movement()->cornTransforms.size()), 100 - paid);
  EXPECT_EQ(GameMaster::buildings[key], price - paid);
}

TEST_F(KilledMidPlay, ALearntStyleIsKeptWhenTheGameEndsAtOnce) {
  Launch();
  MasterPanel* panel = WindowManager::_instance->masterPanel.Get();
  ASSERT_NE(panel, nullptr);
  ASSERT_GE(panel->lines.size(), 2u);
  MasterLine& line = *panel->lines[1];
  GameMaster::rank = line.rankToOpen;
  GameMaster::money = line.price + 10;
  line.number = 1;
  line.Select();
  ASSERT_EQ(GameMaster::masterMove, 1);
  Kill();

  Launch();
  EXPECT_TRUE(GameMaster::unlockMaster.Contains(1));
  EXPECT_EQ(GameMaster::masterMove, 1);
  EXPECT_EQ(GameMaster::money, 10);
}

// The load leaves the carried count when it is loaded; killed before the market, the next
// start sells it, once.
TEST_F(KilledMidPlay, ACartLoadOnItsWayIsSoldOnTheNextStart) {
  Launch();
  auto* cart = Find<CartScript>();
  ASSERT_NE(cart, nullptr);
  for (int i = 0; i < 6; ++i) Movement()->CollectCorn(GameController::_instance->CreateCorn(1)->GetComponent<Collectibles>(), true);
  GameMaster::money = 0;
  Save();
  const Collider* volume = cart->node->GetComponent<Collider>();
  ASSERT_NE(volume, nullptr);
  Player()->SetPosition(cart->node->Position());
  Frames(30);
  WalkAway();
  ASSERT_EQ(Carried(), 0);
  ASSERT_EQ(cart->amount, 6 * 4);
  Frames(200);  // more than the 3 s autosave: the file now holds the emptied stack
  ASSERT_TRUE(cart->readyToGo);
  ASSERT_FALSE(cart->backToHouse) << "still on the way out";
  ASSERT_EQ(GameMaster::money, 0);
  const std::string key = cart->LoadKey();
  const auto file = SaveRecordCodec::Decode(FileStore::ReadAll((dir / "Pelmora.dat").string(), 1 << 20).value());
  ASSERT_TRUE(file);
  int32_t stored = 0;
  EXPECT_TRUE(file->buildings->TryGetValue(key, stored)) << "the file keeps the load among the buildings";
  EXPECT_EQ(stored, 6 * 4);
  Kill();

  Launch();
  EXPECT_EQ(GameMaster::money, 6 * 4);
  EXPECT_EQ(Carried(), 0);
  EXPECT_FALSE(GameMaster::cartLoads.contains(key));
  EXPECT_FALSE(GameMaster::buildings.contains(key));
  Kill();
  Launch();
  EXPECT_EQ(GameMaster::money, 6 * 4) << "sold once";
}

// A plant linked to a building pays it down by 100 when it completes; the next save keeps
// that, as it keeps a payment at the building's spot.
TEST_F(KilledMidPlay, APlantsPayDownOfItsBuildingSurvivesARestart) {
  Launch();
  CornScript* plant = nullptr;
  for (auto* plot : engine->SceneRoot().GetComponentsInChildren<CornHolderScript>())
    if (plot->building && plot->currentCorn && plot->node->IsActiveInHierarchy()) plant = plot->currentCorn.Get();
  ASSERT_NE(plant, nullptr) << "a standing plant linked to a building";
  auto* building = dynamic_cast<BuyableObject*>(plant->building.Get());
  ASSERT_NE(building, nullptr);
  const std::string key = building->buildingName;
  const int before = building->coinToOpen;
  ASSERT_GT(before, 200);
  plant->GetHit(100000, true);  // every seed at once
  ASSERT_TRUE(plant->complete);
  ASSERT_EQ(building->coinToOpen, before - 100);
  Frames(200);  // past the 3 s autosave
  Kill();

  Launch();
  EXPECT_EQ(GameMaster::buildings[key], before - 100);
  for (auto* found : engine->SceneRoot().GetComponentsInChildren<BuyableObject>())
    if (found->buildingName == key) {
      EXPECT_EQ(found->coinToOpen, before - 100);
    }
}

}  // namespace

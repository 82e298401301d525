// The game started as a player starts it (the start-up scene, a save folder, then the game
// scene), played a little, and killed: no quit handler runs, so only what was already in
// the save file counts. The next start must find the player's progress whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/scenefile/SceneManager.h"
#include "game/buildings/BuyableObject.h"
#include "game/buildings/ThemeManager.h"
#include "game/buildings/Trigger_Open.h"
#include "game/buildings/Trigger_Open_Corn.h"
#include "game/harvest/CartScript.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/ParticleManager.h"
#include "game/harvest/PowerUpManager.h"
#include "game/player/CameraScript.h"
#include "game/player/PlayerMovement.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationManager.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/MasterLine.h"
#include "game/ui/MasterPanel.h"
#include "game/ui/WindowManager.h"

namespace fs = std::filesystem;

namespace {

constexpr float frame = 1.0f / 60.0f;

class KilledMidPlay : public ::testing::Test {
 protected:
  KilledMidPlay() : dir(fs::temp_directory_path() / ("pelmora-killed-" + std::to_string(::getpid()))) {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~KilledMidPlay() override {
    Kill();
    fs::remove_all(dir);
  }

  // A fresh process: class-wide state as class initialisation leaves it.
  static void ResetProcess() {
    GameMaster::ResetStatics();
    GameController::ResetStatics();
    WindowManager::ResetStatics();
    CameraScript::ResetStatics();
    ThemeManager::ResetStatics();
    ParticleManager::ResetStatics();
    PowerUpManager::ResetStatics();
    AdvertisementManager::ResetStatics();
    AnalyticsManager::ResetStatics();
    AudioManager::ResetStatics();
    VibrationManager::ResetStatics();
  }

  void Launch() {
    Kill();
    engine.emplace();
    Application::persistentDataPath = dir.string();
    Application::contentPath = PELMORA_CONTENT_DIR;
    SceneManager& scenes = SceneManager::Get();
    std::string error;
    ASSERT_TRUE(scenes.LoadBuildSettings(PELMORA_CONTENT_DIR, &error)) << error;
    ASSERT_TRUE(scenes.LoadScene(0, &error)) << error;
    for (int i = 0; i < 600 && scenes.ActiveSceneIndex() != 1; ++i) Frames(1);
    ASSERT_EQ(scenes.ActiveSceneIndex(), 1);
    Frames(2);
  }

  // Like SIGKILL: the engine goes away without Application::NotifyQuit.
  void Kill() {
    engine.reset();
    ResetProcess();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine->Frame(frame);
  }

  static Node* Player() { return GameController::_instance->mainPlayer.Get(); }
  static PlayerMovement* Movement() { return Player()->GetComponent<PlayerMovement>(); }
  void StandOn(Node& spot) { Player()->SetPosition(spot.Position()); }
  void WalkAway() { Player()->SetPosition({0.0f, 0.0f, 0.0f}); }

  template <class T>
  T* Find() {
    return engine->FindObjectOfType<T>();
  }
  static int Carried() {
    int sum = 0;
    for (const auto& [kind, count] : GameMaster::collectdCorns) sum += count;
    return sum;
  }
  static void Save() { GameMaster::_Instance->Save(); }

  fs::path dir;
  std::optional<Engine> engine;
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
  Kill();

  Launch();
  EXPECT_EQ(GameMaster::money, 6 * 4);
  EXPECT_EQ(Carried(), 0);
  EXPECT_FALSE(GameMaster::buildings.contains(Find<CartScript>()->LoadKey()));
  Kill();
  Launch();
  EXPECT_EQ(GameMaster::money, 6 * 4) << "sold once";
}

}  // namespace

/*
 * Plays the game's scene file instead of a scene built in code, to check that its nodes are wired
 * to work together. One test pays for the idle storage and watches it open and produce; the other
 * loads the cart with the player's corn and follows it to market and back. Nodes are found by
 * path, and time passes in frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/ui/WorldText.h"
#include "game/buildings/Buyable_Building.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/CartScript.h"
#include "game/harvest/IdleCornStorage.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "tests/game/harvest/HarvestWorld.h"

namespace {

class IdleScene : public ::testing::Test {
 protected:
  // The statics are cleared before loading, so that no component starts from an earlier test's
  // state. The load error is kept because a constructor cannot hold a fatal assertion; each test
  // asserts it first.
  IdleScene() {
    HarvestWorld::ResetGameState();
    error = SceneLoader::LoadFile(PELMORA_CONTENT_DIR "/scenes/game.json");
  }
  ~IdleScene() override { HarvestWorld::ResetGameState(); }
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 60.0f) engine.Frame(1.0f / 60.0f);
  }
  Engine engine;
  std::optional<std::string> error;
};

TEST_F(IdleScene, TheIdleStorageIsBoughtThenUnlocksItsUpgradesAndProduces) {
  ASSERT_EQ(error, std::nullopt);
  Node* building = FindNode("IdleCorn/IdleStorage");
  ASSERT_NE(building, nullptr);
  // The flag includes inactive children, needed because the storage is closed until paid for.
  auto* storage = building->GetComponentInChildren<IdleCornStorage>(true);
  ASSERT_NE(storage, nullptr);
  Run(0.5f);
  EXPECT_FALSE(storage->node->IsActiveInHierarchy()) << "closed until paid";
  EXPECT_FALSE(GameMaster::isIdleCornUnlocked);

  auto* buyable = building->GetComponent<Buyable_Building>();
  buyable->SpendCoinToOpen(buyable->coinToOpen);
  EXPECT_TRUE(buyable->CanOpenNow(true));
  Run(2.0f);
  EXPECT_TRUE(GameMaster::isIdleCornUnlocked);
  // At level 1 this is 2 / 0.197, cut to 10. Opening can use up part of the two seconds, hence the
  // tolerance of one piece.
  const int made = static_cast<int>(2.0f / storage->GetSpeedTimer());
  EXPECT_GE(storage->count, 1);
  EXPECT_NEAR(storage->count, made, 1) << "one piece per production interval";
  EXPECT_EQ(storage->infoTxt->text, std::to_string(storage->count) + "/" + std::to_string(storage->GetMaxCount()));
}

TEST_F(IdleScene, TheCartTakesThePlayersCornToMarketAndComesBack) {
  ASSERT_EQ(error, std::nullopt);
  Node* cartNode = FindNode("CartRoute/Cart");
  ASSERT_NE(cartNode, nullptr);
  auto* cart = cartNode->GetComponent<CartScript>();
  ASSERT_NE(cart, nullptr);
  ASSERT_GE(cart->positions.size(), 2u);
  Run(0.2f);
  ASSERT_TRUE(cart->anim);
  EXPECT_TRUE(cart->anim->IsInState("Idle"));
  const glm::vec3 parking = cartNode->Position();

  PlayerMovement* player = GameController::_instance->mainPlayer->GetComponent<PlayerMovement>();
  // Five pieces of kind 1 at 4 each make the 20 expected in the cart and later in money.
  for (int i = 0; i < 5; ++i) player->CollectCorn(GameController::_instance->CreateCorn(1)->GetComponent<Collectibles>(), true);
  const int money = GameMaster::money;
  player->node->SetPosition(parking);
  Run(0.5f);
  EXPECT_TRUE(player->cornTransforms.empty());
  EXPECT_EQ(cart->amount, 20);
  // Moves the player off, so the trip runs without the player beside the cart.
  player->node->SetPosition(parking + glm::vec3(-20, 0, 0));

  bool walked = false;
  // Waits for the sale for at most 3600 frames, one minute of game time; a cart that never arrives
  // fails the checks below instead of hanging. Walking is noted on the way, as the state may have
  // changed by the time of the sale.
  for (int frame = 0; frame < 60 * 60 && GameMaster::money == money; ++frame) {
    engine.Frame(1.0f / 60.0f);
    walked = walked || cart->anim->IsInState("Walking");
  }
  EXPECT_EQ(GameMaster::money, money + 20) << "sold at the market";
  EXPECT_TRUE(walked);
  for (int frame = 0; frame < 60 * 60 && cart->backToHouse; ++frame) engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(cart->target) << "parked again";
  EXPECT_LT(glm::distance(cartNode->Position(), parking), 1.0f);
}

}  // namespace

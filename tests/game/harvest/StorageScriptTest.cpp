/*
 * Checks how the storage sells the player's stack: how many pieces go per frame, when the money
 * arrives, and what happens to the pieces on their way. The tests fill the stack with Carry, call
 * the trigger callbacks by hand and then step the world's frames, since selling happens in those
 * frames and not in the callbacks. Money is a static of GameMaster, so the fixture sets it to 0
 * for each test.
 */
#include <gtest/gtest.h>

#include "engine/effects/ParticleBurst.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/WorldText.h"
#include "game/harvest/MoneyParticle.h"
#include "game/harvest/ParticleManager.h"
#include "game/harvest/StorageScript.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameMaster.h"
#include "tests/game/harvest/HarvestWorld.h"

namespace {

class Storage : public ::testing::Test {
 protected:
  Storage() {
    Node* building = world.engine.CreateNode("Storage");
    building->SetPosition({0, 0, 20});
    storage = building->AddComponent<StorageScript>();
    storage->pos = world.engine.CreateNode("Pos", building);
    // The tests hand this collider straight to OnTriggerEnter and OnTriggerExit, so the player
    // never has to stand inside the storage.
    playerVolume = world.player->node->AddComponent<BoxCollider>();
    GameMaster::money = 0;
  }

  void Carry(int count, int kind = 0) {
    for (int i = 0; i < count; ++i) world.player->CollectCorn(world.MakePickup(kind), false);
  }
  int Carried() const { return static_cast<int>(world.player->cornTransforms.size()); }
  std::vector<std::string> ShownTexts() const {
    std::vector<std::string> shown;
    for (const auto& t : world.particles->texts) shown.push_back(t->GetComponent<MoneyParticle>()->txt->text);
    return shown;
  }

  HarvestWorld world;
  StorageScript* storage = nullptr;
  BoxCollider* playerVolume = nullptr;
};

TEST_F(Storage, SellsFasterTheLongerThePlayerStays) {
  // The 45 frames sell 155 pieces in all, so 200 are enough that the stack never limits a frame's
  // count.
  Carry(200);
  storage->OnTriggerEnter(*playerVolume);
  const float frame = 0.25f;  // exact in binary, so the timer's steps are too
  std::vector<int> perFrame;
  for (int i = 0; i < 45; ++i) {
    const int before = Carried();
    world.Frame(frame);
    perFrame.push_back(before - Carried());
  }
  // ⌊multiTimer / 2⌋ + 1 pieces per frame, the timer counted before the pieces are taken.
  for (int i = 0; i < 45; ++i) {
    // Frame 7 ends at 2.0 s and sells ⌊1.0⌋ + 1 = 2 pieces; the last one ends at 11.25 s and sells
    // ⌊5.625⌋ + 1 = 6.
    const float inside = frame * static_cast<float>(i + 1);
    EXPECT_EQ(perFrame[static_cast<size_t>(i)], static_cast<int>(inside * 0.5f) + 1) << "frame " << i;
  }
}

TEST_F(Storage, HoldsBackTheFirstPiecesAndPaysThemWithTheFirstPieceAfterAFifthOfASecond) {
  Carry(20);
  storage->OnTriggerEnter(*playerVolume);
  // Three frames end at 0.15 s, short of the fifth of a second. Each sells one piece worth 2,
  // which makes the 6 held back.
  world.Frame(0.05f);
  world.Frame(0.05f);
  world.Frame(0.05f);
  EXPECT_EQ(GameMaster::money, 0);
  EXPECT_EQ(storage->PendingAmount(), 6);
  world.Frame(0.06f);  // 0.21 s inside: the fourth piece pays all four
  EXPECT_EQ(GameMaster::money, 8);
  EXPECT_EQ(storage->PendingAmount(), 0);
  EXPECT_EQ(ShownTexts().back(), "$8");
}

TEST_F(Storage, WhatIsHeldBackIsPaidOnceNothingFliesEvenAfterLeaving) {
  // Pieces of kind 1 bring 4 each. The single frame inside sells one, so the other must still be
  // carried at the end.
  Carry(2, 1);
  storage->OnTriggerEnter(*playerVolume);
  world.Frame(0.05f);
  storage->OnTriggerExit(*playerVolume);
  EXPECT_FALSE(storage->stack);
  EXPECT_EQ(storage->PendingAmount(), 4);
  world.Run(10.0f);
  EXPECT_EQ(GameMaster::money, 4);
  EXPECT_TRUE(storage->tmpCorn.empty());
  EXPECT_EQ(Carried(), 1) << "selling stopped when the player left";
}

TEST_F(Storage, SoldCornFliesToPosAndIsRemovedThere) {
  Carry(1);
  // The Ref turns false when its node is destroyed, which is how the removal is seen below.
  Ref<Node> piece = world.player->cornTransforms[0];
  storage->OnTriggerEnter(*playerVolume);
  world.Frame(0.05f);
  ASSERT_EQ(storage->tmpCorn.size(), 1u);
  EXPECT_EQ(piece->GetParent(), &world.engine.SceneRoot()) << "detached from the stack";
  world.Run(5.0f);
  EXPECT_FALSE(piece);
  EXPECT_TRUE(storage->tmpCorn.empty());
}

TEST_F(Storage, AnEmptyStackSellsNothingButTheTimerRunsSoTheNextVisitPaysAtOnce) {
  storage->OnTriggerEnter(*playerVolume);
  // This second with nothing to sell carries the payout timer past a fifth of a second, and
  // leaving does not set it back. The first piece of the next visit, worth 6, is therefore not
  // held.
  world.Run(1.0f);
  EXPECT_TRUE(world.particles->texts.empty()) << "no text without a sale";
  storage->OnTriggerExit(*playerVolume);
  Carry(3, 2);
  storage->OnTriggerEnter(*playerVolume);
  world.Frame(0.01f);
  EXPECT_EQ(GameMaster::money, 6) << "the first piece of the visit is paid at once";
}

// Every visit starts again at one piece a frame, however long the last one lasted.
TEST_F(Storage, ANewVisitStartsAgainAtOnePieceAFrame) {
  Carry(200);
  for (int visit = 0; visit < 2; ++visit) {
    storage->OnTriggerEnter(*playerVolume);
    std::vector<int> perFrame;
    for (int i = 0; i < 10; ++i) {  // 2.5 s inside
      const int before = Carried();
      world.Frame(0.25f);
      perFrame.push_back(before - Carried());
    }
    // The eighth frame reaches 2.0 s, where the rate steps up to two. A timer carried over from
    // the first visit would make the second one start higher.
    EXPECT_EQ(perFrame, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 2, 2, 2})) << "visit " << visit;
    storage->OnTriggerExit(*playerVolume);
    world.Run(3.0f, 0.25f);
  }
}

// The coins burst at the storage with each batch paid while selling; what is left over and
// paid once nothing flies any more comes without them.
TEST_F(Storage, CoinsBurstWithABatchPayoutButNotWithTheLeftover) {
  auto* coins = world.engine.CreateNode("Coins", storage->node)->AddComponent<ParticleBurst>();
  storage->coinParticle = coins;
  Carry(20);
  storage->OnTriggerEnter(*playerVolume);
  for (int i = 0; i < 3; ++i) {
    world.Frame(0.05f);
    EXPECT_FALSE(coins->IsPlaying()) << "held back, frame " << i;
  }
  world.Frame(0.06f);
  ASSERT_EQ(GameMaster::money, 8);
  EXPECT_TRUE(coins->IsPlaying()) << "the batch paid at 0.21 s";
  storage->OnTriggerExit(*playerVolume);
  world.Run(5.0f);
  ASSERT_FALSE(coins->IsPlaying());

  // The batch set the payout timer back, so a piece sold 0.01 s into this visit is held. The
  // payout of 6 also shows that the piece collected last is sold first, as the 16 left from before
  // bring 2 each.
  Carry(1, 2);
  storage->OnTriggerEnter(*playerVolume);
  world.Frame(0.01f);
  storage->OnTriggerExit(*playerVolume);
  world.Frame(0.01f);
  const int before = GameMaster::money;
  for (int i = 0; i < 600 && GameMaster::money == before; ++i) {
    EXPECT_FALSE(coins->IsPlaying());
    world.Frame();
  }
  EXPECT_EQ(GameMaster::money, before + 6) << "the leftover is paid";
  EXPECT_FALSE(coins->IsPlaying()) << "without coins";
}

}  // namespace

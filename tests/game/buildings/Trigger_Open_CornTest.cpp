/*
 * Checks how a sale spot turns carried corn into payment: how many leave per step, from which end
 * of the stack, and what that takes off the ground's price. CornSpot sets up a priced ground with
 * the player already on its spot, and StayUntilPaid repeats the stay call until the stack shrinks,
 * so each call covers one payment.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "game/buildings/Buyable_Ground.h"
#include "game/buildings/Trigger_Open_Corn.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameMaster.h"
#include "tests/game/buildings/BuildingsWorld.h"

namespace {

struct CornSpot {
  BuildingsWorld world;
  Buyable_Ground* ground = nullptr;
  Trigger_Open_Corn* spot = nullptr;

  CornSpot(int price, int carried) {
    GameMaster::rank = 100;
    ground = world.MakeGround({0, 0, 0}, price);
    spot = world.MakeCornSpot(ground);
    world.Carry(carried);
    spot->OnTriggerEnter(*world.playerBody);
  }
  size_t Carried() const { return world.player->cornTransforms.size(); }
  // Stays until a payment step takes corn; the steps taken.
  int StayUntilPaid(int limit = 200) {
    const size_t before = Carried();
    int steps = 0;
    // The limit ends the loop when nothing is ever taken; the result then equals the limit.
    while (Carried() == before && steps < limit) {
      BuildingsWorld::Stay(*spot, *world.playerBody);
      ++steps;
    }
    return steps;
  }
};

// Five corn leave at once while more than five are carried; the surplus pays nothing.
TEST(Trigger_Open_Corn, SixCarriedForTwoOwedTakesFiveAndOpens) {
  // Six is more than five, so five leave and one stays. Only two were owed, and the price stops at
  // 0 rather than going to -3.
  CornSpot s(2, 6);
  LogCapture log;
  s.StayUntilPaid();
  EXPECT_EQ(s.Carried(), 1u);
  EXPECT_EQ(s.ground->coinToOpen, 0);
  EXPECT_TRUE(s.spot->IsDone());
  EXPECT_EQ(log.Count("New Building Open - Check Land"), 1);
  EXPECT_EQ(GameMaster::buildings[s.ground->buildingName], 0);
}

TEST(Trigger_Open_Corn, FiveOrFewerCarriedGoOneAtATime) {
  // Exactly five is not more than five, so single corn leave from the start and the price falls
  // from 100 to 95.
  CornSpot s(100, 5);
  std::vector<size_t> left;
  for (int i = 0; i < 5; ++i) {
    s.StayUntilPaid();
    left.push_back(s.Carried());
  }
  EXPECT_EQ(left, (std::vector<size_t>{4, 3, 2, 1, 0}));
  EXPECT_EQ(s.ground->coinToOpen, 95);
  EXPECT_FALSE(s.spot->IsDone());
}

// The paid corn come off the top of the stack, fly to the spot and are gone 0.31 s later.
TEST(Trigger_Open_Corn, PaysFromTheTopOfTheStack) {
  CornSpot s(100, 8);
  // A copy of the references, since paying shortens the player's own list. A reference tests false
  // once its node is destroyed, which tells flying corn from gone corn: of eight, indices 3 to 7
  // are paid.
  const std::vector<Ref<Node>> stack = s.world.player->cornTransforms;
  s.StayUntilPaid();
  ASSERT_EQ(s.Carried(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(s.world.player->cornTransforms[i], stack[i]);
  for (size_t i = 3; i < 8; ++i) ASSERT_TRUE(stack[i]);
  s.world.Run(0.2f);
  for (size_t i = 3; i < 8; ++i) EXPECT_TRUE(stack[i]) << "gone too early";
  // Brings the total to 0.4 s, past the 0.31 s flight.
  s.world.Run(0.2f);
  for (size_t i = 3; i < 8; ++i) EXPECT_FALSE(stack[i]);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(stack[i]);
  EXPECT_EQ(s.ground->coinToOpen, 95);
}

TEST(Trigger_Open_Corn, WithoutCornNothingIsPaid) {
  CornSpot s(10, 0);
  for (int i = 0; i < 100; ++i) {
    BuildingsWorld::Stay(*s.spot, *s.world.playerBody);
    // With nothing to pay, the multiplier must not build up while the player waits.
    EXPECT_LE(s.spot->Multi(), 2);
  }
  EXPECT_EQ(s.ground->coinToOpen, 10);
  EXPECT_FALSE(s.spot->IsDone());
}

TEST(Trigger_Open_Corn, KindDoesNotChangeWhatACornPays) {
  CornSpot s(50, 0);
  s.world.Carry(1, 3);
  s.StayUntilPaid();
  EXPECT_EQ(s.ground->coinToOpen, 49);
}

}  // namespace

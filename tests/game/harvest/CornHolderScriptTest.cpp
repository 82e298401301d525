/*
 * Follows a plot through a harvest: its plant is hit until complete, the plot waits just over 30
 * s, then grows a new plant and clears the pickups still lying around. Tests run one frame first,
 * since the plot plants during it, and step time by 0.5 s to land on the 30 s edge exactly.
 */
#include <gtest/gtest.h>

#include "game/harvest/Collectibles.h"
#include "game/harvest/CornHolderScript.h"
#include "game/harvest/CornScript.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameMaster.h"
#include "tests/game/harvest/HarvestWorld.h"

namespace {

TEST(CornHolderScript, TheFirstPlantStandsAtOnceAndLaterOnesPopIn) {
  HarvestWorld world;
  CornHolderScript* plot = world.MakePlot(1, 2);
  world.Frame();
  CornScript* first = plot->currentCorn.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->cornMatNum, 1);
  EXPECT_EQ(first->cornHolder.Get(), plot);
  EXPECT_EQ(first->node->LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(first->node->GetParent(), plot->cornHolder.Get());

  // Kind 1 has toughness 10, so a blow of 20 has a surplus of 10, more than the 2 seeds: one hit
  // completes the plant and starts the wait.
  first->GetHit(20, true);
  EXPECT_TRUE(plot->ruinedHolder->IsActive());
  world.Run(30.0f, 0.5f);  // exact steps: the wait has reached 30 s, not passed it
  EXPECT_FALSE(plot->currentCorn) << "the wait lasts more than 30 s";
  world.Frame();
  CornScript* second = plot->currentCorn.Get();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(plot->ruinedHolder->IsActive());
  EXPECT_LT(second->node->LocalScale().z, 0.5f) << "the second plant pops in";
}

TEST(CornHolderScript, UncollectedPickupsGoWhenTheNextPlantGrowsCollectedOnesStay) {
  HarvestWorld world;
  GameMaster::lvl_magnet = -10;
  CornHolderScript* plot = world.MakePlot(0, 2);
  world.Frame();
  plot->currentCorn->GetHit(20, true);
  ASSERT_EQ(plot->corns.size(), 2u);
  // These two Refs outlive the plot's list, so the test can tell a destroyed pickup from a kept
  // one after the list is cleared.
  Ref<Node> lying = plot->corns[0];
  Ref<Node> taken = plot->corns[1];
  world.player->CollectCorn(taken->GetComponent<Collectibles>(), true);
  world.Run(30.0f, 0.5f);
  EXPECT_TRUE(lying);
  world.Frame();
  EXPECT_FALSE(lying);
  EXPECT_TRUE(taken);
  EXPECT_TRUE(plot->corns.empty());
  EXPECT_EQ(world.player->cornTransforms.size(), 1u);
}

TEST(CornHolderScript, PickupsTheMagnetSentToTheStackSurviveTheClearing) {
  HarvestWorld world;
  GameMaster::lvl_magnet = 50;  // every seed of a player's hit goes to the stack
  CornHolderScript* plot = world.MakePlot(0, 3);
  world.Frame();
  plot->currentCorn->GetHit(20, true);
  EXPECT_EQ(plot->corns.size(), 3u) << "the plot lists them all the same";
  // 31 s passes the wait, so the clearing has run when the stack is checked.
  world.Run(31.0f, 0.5f);
  ASSERT_EQ(world.player->cornTransforms.size(), 3u);
  for (const auto& piece : world.player->cornTransforms) EXPECT_TRUE(piece);
}

TEST(CornHolderScript, APlaceholderPlantInTheHolderMakesWay) {
  HarvestWorld world;
  CornHolderScript* plot = world.MakePlot(0, 2);
  Ref<Node> placeholder = world.engine.CreateNode("Placeholder", plot->cornHolder.Get());
  world.Frame();
  EXPECT_FALSE(placeholder);
  EXPECT_EQ(plot->cornHolder->ChildCount(), 1);
}

}  // namespace

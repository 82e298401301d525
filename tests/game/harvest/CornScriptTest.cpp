/*
 * Hits plants and follows what each hit sets off: seeds become loose pickups or fly to the
 * player's stack, and the last seed completes the plant, which pays rank or a building, frees its
 * plot and removes the plant. Each plant gets a frame before it is hit, so that it has started.
 * The magnet level, rank and rank progress are GameMaster statics that a test sets before the hit
 * that depends on them, and the random generator is shared, so tests that rely on draws seed it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/MeshRenderer.h"
#include "engine/core/Random.h"
#include "game/buildings/PayableBuilding.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/CornHolderScript.h"
#include "game/harvest/CornScript.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameMaster.h"
#include "tests/game/harvest/HarvestWorld.h"

namespace {

// A building linked to a plant; it records what the plant paid.
class PaidBuilding : public Component, public PayableBuilding {
  PEL_COMPONENT(PaidBuilding, Component)
  PEL_IMPLEMENTS(PayableBuilding)
  int remaining = 150;
  // SpendCoinToOpen stops at 0, so -1 can only mean that no price was stored.
  int stored = -1;  // the price as last stored, before the opening looks at it
  int opened = 0;
  void SpendCoinToOpen(int _amount) override { remaining = std::max(0, remaining - _amount); }
  void StorePrice() override { stored = remaining; }
  // Counts each successful call, so opened also shows that the plant asked just once after paying.
  bool CanOpenNow(bool) override {
    if (remaining > 0) return false;
    ++opened;
    return true;
  }
};

// Counts the pickups still to be collected; those marked done are left out.
int Loose(HarvestWorld& world) {
  int n = 0;
  for (auto* c : world.engine.SceneRoot().GetComponentsInChildren<Collectibles>()) n += c->done ? 0 : 1;
  return n;
}

struct KnockCase {
  int kind;
  int amount;
  int knocked;
};

class SeedsPerHit : public ::testing::TestWithParam<KnockCase> {};

// The toughness is 10 × kind; a surplus knocks that many seeds off, anything else 4.
TEST_P(SeedsPerHit, FollowTheSurplusOverTheToughness) {
  const KnockCase c = GetParam();
  HarvestWorld world;
  // The chances in these tests, 0.25 at level 10 and 1.05 at level 50, fit 0.05 + 0.02 × level.
  // Level -10 then gives -0.15, which no draw from 0 upwards can meet.
  GameMaster::lvl_magnet = -10;  // no magnet: every seed stays on the ground
  CornScript* plant = world.MakePlant(c.kind, 40);
  world.Frame();
  plant->GetHit(c.amount, true);
  EXPECT_EQ(static_cast<int>(plant->seeds.size()), 40 - c.knocked);
  EXPECT_EQ(Loose(world), c.knocked);
}

// For kind 2 the toughness is 20: a hit of 23 has a surplus of 3 and knocks 3 seeds off, while 20
// has none and knocks 4. For kind 3 a hit of 21 is 9 short, so it is 4 again.
INSTANTIATE_TEST_SUITE_P(Table, SeedsPerHit,
                         ::testing::Values(KnockCase{0, 21, 21}, KnockCase{0, 0, 4}, KnockCase{0, -3, 4},
                                           KnockCase{2, 20, 4}, KnockCase{2, 21, 1}, KnockCase{2, 22, 2},
                                           KnockCase{2, 23, 3}, KnockCase{2, 24, 4}, KnockCase{2, 25, 5},
                                           KnockCase{3, 21, 4}));

TEST(CornScript, PickupsCarryTheKindAndValueOfTheirOwnPlant) {
  HarvestWorld world;
  GameMaster::lvl_magnet = -10;
  CornScript* yellow = world.MakePlant(0, 1);
  CornScript* red = world.MakePlant(2, 1, {5, 0, 0});
  world.Frame();
  yellow->GetHit(4, true);
  red->GetHit(4, true);
  std::vector<std::pair<int, int>> seen;
  for (auto* c : world.engine.SceneRoot().GetComponentsInChildren<Collectibles>()) seen.emplace_back(c->number, c->value);
  // Sorted by kind, so the order of the pickups in the scene does not matter.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 2}, {2, 6}}));
}

TEST(CornScript, SeedsShowTheMaterialOfTheKindBeforeTheFirstFrame) {
  HarvestWorld world;
  CornScript* plant = world.MakePlant(3, 2);
  world.Frame();
  for (const auto& seed : plant->seeds) EXPECT_EQ(seed->GetComponent<MeshRenderer>()->material.Get(), world.materials[3]);
}

TEST(CornScript, MagnetChanceGrowsWithTheUpgradeAndOnlyPlayerHitsUseIt) {
  HarvestWorld world;
  CornScript* plant = world.MakePlant(0, 20);
  EXPECT_FLOAT_EQ(plant->GetPercent(), 0.07f);
  GameMaster::lvl_magnet = 50;  // chance 1.05: every seed of a player's hit flies to the stack
  world.Frame();
  plant->GetHit(4, false);
  EXPECT_TRUE(world.player->cornTransforms.empty()) << "a worker's hit never uses the magnet";
  plant->GetHit(4, true);
  EXPECT_EQ(world.player->cornTransforms.size(), 4u);
  // These are the four from the worker's hit; the player's four went to the stack and left none on
  // the ground.
  EXPECT_EQ(Loose(world), 4);
}

TEST(CornScript, MagnetDrawsDecideSeedBySeed) {
  HarvestWorld world;
  GameMaster::lvl_magnet = 10;  // chance 0.25
  CornScript* plant = world.MakePlant(0, 200);
  world.Frame();
  // Seeded after the frame, because the plant shuffles its seeds when it starts and would use up
  // draws from the same sequence.
  Random::InitState(7);
  plant->GetHit(100, true);
  // The same draws, replayed: an index pick and a magnet draw per seed.
  Random::InitState(7);
  int expected = 0;
  // One pass for each of the 100 seeds knocked off, with the index range shrinking from 200 to
  // 101. The replay must make the same draws in the same order as GetHit; one more or fewer there
  // shifts all later ones and changes the count.
  for (int remaining = 200; remaining > 100; --remaining) {
    Random::Range(0, remaining);
    if (Random::Value() > 0.25f) continue;
    ++expected;
    Random::Range(-1.0f, 1.0f);  // the "+1" text's place
    Random::Range(-1.0f, 1.0f);
  }
  EXPECT_EQ(static_cast<int>(world.player->cornTransforms.size()), expected);
  // Keeps the comparison meaningful: a hit that sent no seed, or every seed, to the stack would
  // not show a decision per seed.
  EXPECT_GT(expected, 0);
  EXPECT_LT(expected, 100);
}

TEST(CornScript, ThreeSeedsLeftAndAHitOfFourCompletesThePlant) {
  HarvestWorld world;
  GameMaster::lvl_magnet = -10;
  CornScript* plant = world.MakePlant(0, 3);
  // Put in the player's reach by hand, so that completion has an entry to take out.
  world.player->corns.push_back(plant);
  world.Frame();
  plant->GetHit(4, true);
  EXPECT_TRUE(plant->complete);
  EXPECT_TRUE(world.player->corns.empty());
  EXPECT_EQ(Loose(world), 3);
}

struct RankCase {
  int kind;
  int progress;
};
class RankReward : public ::testing::TestWithParam<RankCase> {};

TEST_P(RankReward, OfAPlayerCompletionDependsOnTheKind) {
  HarvestWorld world;
  GameMaster::rank = 5;  // no rank-up in the way
  GameMaster::rankProgress = 0;
  CornScript* plant = world.MakePlant(GetParam().kind, 2);
  world.Frame();
  // Above the toughness of every kind in the table (at most 30), and with a surplus far over the
  // two seeds, so one hit completes the plant.
  plant->GetHit(100, true);
  EXPECT_EQ(GameMaster::rankProgress, GetParam().progress);
}

INSTANTIATE_TEST_SUITE_P(Table, RankReward, ::testing::Values(RankCase{0, 1}, RankCase{1, 3}, RankCase{2, 6}, RankCase{3, 9}));

TEST(CornScript, AWorkerCompletionPaysTheBuildingAndThePlotButGivesNoRank) {
  HarvestWorld world;
  GameMaster::rank = 5;
  GameMaster::rankProgress = 0;
  CornHolderScript* plot = world.MakePlot(1, 2);
  auto* building = world.engine.CreateNode("Barn")->AddComponent<PaidBuilding>();
  building->remaining = 100;
  world.Frame();
  // This plant belongs to a plot, unlike those from MakePlant, so its completion can be seen to
  // empty the plot and set it waiting.
  CornScript* plant = plot->currentCorn.Get();
  ASSERT_NE(plant, nullptr);
  plant->building = building;
  world.player->corns.push_back(plant);
  plant->GetHit(30, false);
  EXPECT_TRUE(plant->complete);
  EXPECT_EQ(GameMaster::rankProgress, 0);
  EXPECT_TRUE(plot->IsWaiting());
  EXPECT_FALSE(plot->currentCorn);
  EXPECT_EQ(building->remaining, 0);
  EXPECT_EQ(building->stored, 0) << "the pay-down is stored like every payment";
  EXPECT_EQ(building->opened, 1);
  EXPECT_TRUE(world.player->corns.empty()) << "the plant leaves the player's reach too";
}

// Signed turn about the local x axis, in degrees.
float PitchOf(const Node& n) {
  const glm::quat q = n.LocalRotation();
  return glm::degrees(2.0f * std::atan2(q.x, q.w));
}

// A hit squashes the body along its local z by a punch towards 0.6 less than its captured
// scale, and flaps every leaf by a punch towards -60 degrees; both settle back within 1 s.
// The punch curve peaks at 0.628 of the way (u = 0.06) and swings back to -0.222 of it (u = 0.21).
TEST(CornScript, AHitWobblesTheBodyAndFlapsTheLeavesUp) {
  HarvestWorld world;
  CornScript* plant = world.MakePlant(0, 40);
  // Set before the first frame, when the plant captures its rest scale; a scale other than 1 shows
  // that the punch is relative to it.
  plant->rotateBody->SetLocalScale(glm::vec3(1.5f));
  world.Frame();
  const glm::vec3 rest = plant->rotBodyScale;
  ASSERT_EQ(rest, glm::vec3(1.5f));
  plant->GetHit(5, false);
  float lowestZ = rest.z, lowestPitch = 0.0f, highestPitch = 0.0f;
  glm::vec3 atLowest = rest;
  // The steps are fine enough to land close to the peak at 0.06 s, and 0.3 s also covers the swing
  // back at 0.21 s.
  for (int frame = 0; frame < 72; ++frame) {  // 0.3 s
    world.Frame(1.0f / 240.0f);
    const glm::vec3 scale = plant->rotateBody->LocalScale();
    if (scale.z < lowestZ) atLowest = scale;
    lowestZ = std::min(lowestZ, scale.z);
    for (const auto& leaf : plant->leaf) {
      lowestPitch = std::min(lowestPitch, PitchOf(*leaf));
      highestPitch = std::max(highestPitch, PitchOf(*leaf));
    }
  }
  // That is about 0.377, so z falls from 1.5 to about 1.123; the leaves likewise reach about -37.7
  // degrees and swing back to about 13.3.
  EXPECT_NEAR(rest.z - lowestZ, 0.6f * 0.628f, 0.01f) << "squashed by the punch of 0.6";
  EXPECT_EQ(atLowest.x, rest.x);
  EXPECT_EQ(atLowest.y, rest.y);
  EXPECT_NEAR(lowestPitch, -60.0f * 0.628f, 0.5f) << "the leaves flap up, towards -60";
  EXPECT_NEAR(highestPitch, 60.0f * 0.222f, 0.5f) << "and only swing back a little";
  world.Run(0.8f);
  EXPECT_NEAR(glm::distance(plant->rotateBody->LocalScale(), rest), 0.0f, 1e-4f);
  for (const auto& leaf : plant->leaf) EXPECT_NEAR(PitchOf(*leaf), 0.0f, 1e-2f);

  // A hit in the middle of a wobble starts again from the rest pose, so it settles there.
  plant->GetHit(5, false);
  // Stops at the deepest point of the punch. If the second hit took the current pose as its rest
  // pose, the body would settle near 1.12 instead of 1.5.
  world.Run(0.06f);
  plant->GetHit(5, false);
  world.Run(1.1f);
  EXPECT_NEAR(glm::distance(plant->rotateBody->LocalScale(), rest), 0.0f, 1e-4f);
  for (const auto& leaf : plant->leaf) EXPECT_NEAR(PitchOf(*leaf), 0.0f, 1e-2f);
}

TEST(CornScript, ACompletedPlantIsRemovedOneSecondLater) {
  HarvestWorld world;
  CornScript* plant = world.MakePlant(0, 1);
  world.Frame();
  // The plant pointer cannot be used once the node is gone, so the removal is read through this
  // reference.
  Ref<Node> node = plant->node;
  plant->GetHit(5, true);
  world.Run(0.9f);
  EXPECT_TRUE(node);
  EXPECT_NEAR(node->LocalScale().z, -0.2f, 1e-4f) << "collapsed after 0.2 s of delay and 0.4 s of fall";
  EXPECT_NEAR(plant->leaf[0]->LocalEulerAngles().x, 30.0f, 0.01f) << "the leaves folded down";
  // Brings the total to 1.05 s, just past the removal at 1 s.
  world.Run(0.15f);
  EXPECT_FALSE(node);
}

TEST(CornScript, HitsOnAPlantWithoutSeedsAreIgnored) {
  HarvestWorld world;
  GameMaster::rank = 5;
  GameMaster::rankProgress = 0;
  CornScript* plant = world.MakePlant(0, 1);
  world.Frame();
  plant->GetHit(5, true);
  // The plant is still there for its last second, so this reaches a completed plant; progress
  // staying at 1 shows the reward is not paid twice.
  plant->GetHit(5, true);
  EXPECT_EQ(GameMaster::rankProgress, 1);
}

TEST(CornScript, APlantWithoutAPlotPopsInAndShufflesItsSeeds) {
  HarvestWorld world;
  // Six seeds have 720 orders and a shuffle may return the one it began with, so a fixed seed
  // keeps the inequality below repeatable.
  Random::InitState(3);
  CornScript* plant = world.MakePlant(0, 6);
  std::vector<Node*> before;
  for (const auto& s : plant->seeds) before.push_back(s.Get());
  world.Frame();
  EXPECT_LT(plant->node->LocalScale().z, 0.5f) << "the pop starts flat";
  std::vector<Node*> after;
  for (const auto& s : plant->seeds) after.push_back(s.Get());
  EXPECT_NE(before, after);
  EXPECT_TRUE(std::is_permutation(before.begin(), before.end(), after.begin()));
  world.Run(1.1f);
  EXPECT_NEAR(plant->node->LocalScale().z, 1.0f, 1e-4f);
}

}  // namespace

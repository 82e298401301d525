/*
 * Checks the parts that only grounds have: the effects of opening, the corn plots, the border
 * walls, the Q shortcut and the marker near the player. CanOpenNow(true) opens only after the
 * whole price has been spent, and then adds rank progress, reports the event and starts the rise.
 * Walls are set on activation, but plots are made in the first frame, so a test can still change
 * the plot numbers between creation and that frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/platform/AnalyticsSink.h"
#include "game/services/AnalyticsManager.h"
#include "game/player/PlayerMovement.h"
#include "game/buildings/Buyable_Ground.h"
#include "game/harvest/CornHolderScript.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "tests/game/buildings/BuildingsWorld.h"

namespace {

struct RewardCase {
  int price;
  int progress;
};

class OpeningReward : public ::testing::TestWithParam<RewardCase> {};

// A hundredth of the full price, at least 1.
TEST_P(OpeningReward, IsAHundredthOfTheFullPrice) {
  const RewardCase c = GetParam();
  BuildingsWorld world;
  GameMaster::rank = 10;  // no rank-up in the way
  GameMaster::rankProgress = 0;
  Buyable_Ground* ground = world.MakeGround({0, 0, 0}, c.price);
  // Paying brings coinToOpen down to 0 before the opening, so the reward cannot be taken from it;
  // it has to come from the full price kept apart.
  ground->SpendCoinToOpen(c.price);
  EXPECT_TRUE(ground->CanOpenNow(true));
  EXPECT_EQ(GameMaster::rankProgress, c.progress);
}

// The division drops fractions: 250 / 100 gives 2, and 99 / 100 gives 0, which is raised to 1.
INSTANTIATE_TEST_SUITE_P(Table, OpeningReward,
                         ::testing::Values(RewardCase{99, 1}, RewardCase{150, 1}, RewardCase{250, 2},
                                           RewardCase{1000, 10}));

TEST(Buyable_Ground, OpeningRisesFromTenUnitsBelow) {
  BuildingsWorld world;
  Buyable_Ground* ground = world.MakeGround({4, 0, 6}, 100);
  ground->SpendCoinToOpen(100);
  ASSERT_TRUE(ground->CanOpenNow(true));
  // Read before any frame runs: the call itself drops the ground to -10, and the following frames
  // lift it back.
  EXPECT_FLOAT_EQ(ground->node->Position().y, -10.0f);
  // Long enough for the rise to finish. The x check below shows that only the height is animated.
  world.Run(0.6f);
  EXPECT_NEAR(ground->node->Position().y, 0.0f, 1e-4f);
  EXPECT_NEAR(ground->node->Position().x, 4.0f, 1e-4f);
  EXPECT_TRUE(ground->onMode->IsActive());
}

// Both event services hear of the opening, under the save key.
TEST(Buyable_Ground, OpeningReportsItsSaveKeyToAnalytics) {
  BuildingsWorld world;
  world.engine.CreateNode("Analytics")->AddComponent<AnalyticsManager>();
  Buyable_Ground* ground = world.MakeGround({-24, 0, 8}, 100);
  world.Frame();
  // Clears whatever the start of the scene reported, leaving just the lines of the opening.
  AnalyticsSink::Reset();
  ground->SpendCoinToOpen(100);
  ground->CanOpenNow(true);
  const auto lines = AnalyticsSink::Lines();
  ASSERT_EQ(lines.size(), 2u);
  // The quotes are part of the search, so a longer event name that merely contains this one does
  // not match.
  for (const std::string& line : lines) EXPECT_NE(line.find("\"Open_Ground_-24_8\""), std::string::npos) << line;
  AnalyticsManager::ResetStatics();
}

TEST(Buyable_Ground, ClosedGroundRefusesToOpenAndHasNoEffects) {
  BuildingsWorld world;
  Buyable_Ground* ground = world.MakeGround({4, 0, 6}, 100);
  const int progress = GameMaster::rankProgress;
  // One coin short of the price is still closed.
  ground->SpendCoinToOpen(99);
  EXPECT_FALSE(ground->CanOpenNow(true));
  EXPECT_EQ(GameMaster::rankProgress, progress);
  EXPECT_FLOAT_EQ(ground->node->Position().y, 0.0f);
  EXPECT_TRUE(ground->offMode->IsActive());
}

// Plots are made under the open look even while the ground is closed, one per position.
TEST(Buyable_Ground, GrowsItsCornPlotsOfItsKindUnderTheOpenLook) {
  BuildingsWorld world;
  Buyable_Ground* ground = world.MakeGround({0, 0, 0}, 100, 4);
  // Fewer plots than the four positions, so the test can see that one position is left over.
  ground->cornCount = 3;
  world.Frame();
  const auto plots = ground->onMode->GetComponentsInChildren<CornHolderScript>(true);
  ASSERT_EQ(plots.size(), 3u);
  // Each plot takes its position out of cornPoses, which is what keeps two plots from landing on
  // the same one: 4 - 3 leaves 1.
  EXPECT_EQ(ground->cornPoses.size(), 1u);
  std::vector<int> slots;
  for (CornHolderScript* plot : plots) {
    EXPECT_EQ(plot->cornNumber, 2);
    EXPECT_EQ(plot->node->GetParent(), ground->onMode.Get());
    const glm::vec3 p = plot->node->LocalPosition();
    // Plots may stand up to 0.5 off their position in x and z. Rounding x / 2 still finds the
    // right one: 3.6 / 2 = 1.8 gives slot 2, whose centre is x = 4.
    const int slot = static_cast<int>(std::lround(p.x / 2.0f));
    EXPECT_LE(std::abs(p.x - 2.0f * static_cast<float>(slot)), 0.5f);
    EXPECT_LE(std::abs(p.z), 0.5f);
    EXPECT_FLOAT_EQ(p.y, 0.2f);
    slots.push_back(slot);
  }
  // std::unique compares only neighbours, so equal slots have to be sorted next to each other
  // first. It returns the end when it found no duplicate.
  std::sort(slots.begin(), slots.end());
  EXPECT_EQ(std::unique(slots.begin(), slots.end()), slots.end());
}

TEST(Buyable_Ground, TooFewPositionsMakeOnlyAsManyPlots) {
  BuildingsWorld world;
  Buyable_Ground* ground = world.MakeGround({0, 0, 0}, 100, 2);
  ground->cornCount = 5;
  // Must be listening before the frame that makes the plots. Three plots are missing, yet they are
  // reported in one warning.
  LogCapture log;
  world.Frame();
  EXPECT_EQ(ground->onMode->GetComponentsInChildren<CornHolderScript>(true).size(), 2u);
  EXPECT_EQ(log.warnings.size(), 1u);
}

struct WallCase {
  // True means the player may leave by that side, so the wall there is switched off.
  bool left, up, right, down;
};

class BorderWalls : public ::testing::TestWithParam<WallCase> {};

TEST_P(BorderWalls, StandOnTheSidesThePlayerMayNotLeaveBy) {
  const WallCase c = GetParam();
  BuildingsWorld world;
  Buyable_Ground* ground = world.MakeGround({0, 0, 0}, 100);
  // The walls follow the flags at activation, so the ground is switched off, changed and switched
  // on again; no frame is needed.
  ground->node->SetActive(false);
  ground->canGoLeft = c.left;
  ground->canGoUp = c.up;
  ground->canGoRight = c.right;
  ground->canGoDown = c.down;
  ground->node->SetActive(true);
  EXPECT_EQ(ground->collisions[0]->IsActive(), !c.left);
  EXPECT_EQ(ground->collisions[1]->IsActive(), !c.up);
  EXPECT_EQ(ground->collisions[2]->IsActive(), !c.right);
  EXPECT_EQ(ground->collisions[3]->IsActive(), !c.down);
}

INSTANTIATE_TEST_SUITE_P(Table, BorderWalls,
                         ::testing::Values(WallCase{true, true, true, true}, WallCase{false, true, true, true},
                                           WallCase{true, false, true, false}, WallCase{false, false, false, false}));

// The development shortcut shows unpaid grounds open without saving or rewards.
TEST(Buyable_Ground, KeyQOpensUnpaidGroundsWithoutSavingOrEffects) {
  BuildingsWorld world;
  Buyable_Ground* first = world.MakeGround({0, 0, 0}, 300);
  Buyable_Ground* second = world.MakeGround({20, 0, 0}, 900);
  world.Frame();
  const int progress = GameMaster::rankProgress;
  // Press and release both arrive before the frame, and a press that short still counts.
  Input::PushKey("Q", true);
  Input::PushKey("Q", false);
  world.Frame();
  for (Buyable_Ground* ground : {first, second}) {
    EXPECT_EQ(ground->coinToOpen, 0);
    EXPECT_TRUE(ground->onMode->IsActive());
    EXPECT_FALSE(ground->offMode->IsActive());
    EXPECT_FLOAT_EQ(ground->node->Position().y, 0.0f);
  }
  // The dictionary keeps the full price, so a ground created again under this key would be closed.
  EXPECT_EQ(GameMaster::buildings[first->buildingName], 300);
  EXPECT_EQ(GameMaster::buildings[second->buildingName], 900);
  EXPECT_EQ(GameMaster::rankProgress, progress);
}

// The marker starts shown, so a far ground shrinks it away on its first frame.
TEST(Buyable_Ground, MarkerShowsOnlyWithinSeventeenUnitsOfThePlayer) {
  BuildingsWorld world;
  // The limit itself is already too far: 17 hides the marker, while 16.9 along z shows it.
  Buyable_Ground* far = world.MakeGround({17, 0, 0}, 300);
  Buyable_Ground* near = world.MakeGround({0, 0, 16.9f}, 300);
  // Half a second lets the scaling finish, so the scales can be compared with their end values of
  // 0 and 1.
  world.Run(0.5f);
  EXPECT_FALSE(far->MarkerShown());
  EXPECT_NEAR(far->open->LocalScale().x, 0.0f, 1e-4f);
  EXPECT_TRUE(near->MarkerShown());
  EXPECT_NEAR(near->open->LocalScale().x, 1.0f, 1e-4f);
  // Now the far ground is 12 units away. The other one is at about 17.6 and out of range, so only
  // the far marker is checked.
  world.player->node->SetPosition({5, 0, 0});
  world.Run(0.5f);
  EXPECT_TRUE(far->MarkerShown());
  EXPECT_NEAR(far->open->LocalScale().y, 1.0f, 1e-4f);
}

}  // namespace

/*
 * Checks the rank-up panel's rewards and the progress bar's animated fill on the HUD built by the
 * shared fixture. The panel shows a plain reward and its triple; closing pays the first, a watched
 * video the second, and both save and close. The bar tweens its fill's x scale from the current
 * value to the share reached over one second, so its tests step time and look at the scale on the
 * way.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/ui/HudFixture.h"

namespace {

class RankUpPanelTest : public HudFixture {
 protected:
  // The frame comes first so that start-up work is done before rank and money are set. Money
  // starts at 0, which makes the later balance equal to the reward. The save is forgotten after
  // the panel opens, so a save file found later comes from the action under test.
  void OpenAtRank(int rank) {
    engine.Frame(1.0f / 60.0f);
    GameMaster::rank = rank;
    GameMaster::money = 0;
    windows->ShowRankUpPanel();
    ForgetSave();
  }
};

struct RewardCase {
  int rank;
  const char* plain;
  const char* video;
};

class RankRewardTest : public RankUpPanelTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RankRewardTest, ShowsTheNewRankWithItsRewardAndItsTriple) {
  const RewardCase c = GetParam();
  OpenAtRank(c.rank);
  EXPECT_EQ(panel->levelTxt->text, std::to_string(c.rank));
  EXPECT_EQ(panel->amountTxt->text, c.plain);
  EXPECT_EQ(panel->rvTxt->text, c.video);
}

// The video text is three times the plain one: 3 x 200 = 600, 3 x 800 = 2400 and 3 x 11.8K =
// 35.4K. The last case also covers the shortened form of large sums.
INSTANTIATE_TEST_SUITE_P(Cases, RankRewardTest,
                         ::testing::Values(RewardCase{2, "$200", "$600"}, RewardCase{5, "$800", "$2400"},
                                           RewardCase{60, "$11.8K", "$35.4K"}));

TEST_F(RankUpPanelTest, CloseTakesThePlainRewardSavesAndLetsThePlayerGo) {
  OpenAtRank(2);
  panel->Close();
  EXPECT_EQ(GameMaster::money, 200);
  EXPECT_TRUE(SaveFileExists());
  EXPECT_FALSE(panel->node->IsActive());
  EXPECT_TRUE(controller->allowToMove);
}

TEST_F(RankUpPanelTest, AWatchedVideoPaysThreeTimesAndCloses) {
  OpenAtRank(5);
  panel->GetReward();
  EXPECT_EQ(GameMaster::money, 2400);
  EXPECT_TRUE(SaveFileExists());
  EXPECT_FALSE(panel->node->IsActive());
}

TEST_F(RankUpPanelTest, AskingForAVideoLeavesThePanelOpen) {
  OpenAtRank(2);
  // Only asks for the video: the reward waits for GetReward, so neither the money nor the panel
  // may change yet.
  panel->ShowReward();
  EXPECT_TRUE(panel->node->IsActive());
  EXPECT_EQ(GameMaster::money, 0);
}

class ProgressBarTest : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    engine.Frame(1.0f / 60.0f);  // the controller's own first SetBar
    // Lets that first tween run out, so it cannot mix with the one a test starts.
    Run(1.0f);
  }
  Node* Fill() { return bar->bar.Get(); }
};

TEST_F(ProgressBarTest, ScalesTheFillToTheShareOverOneSecondAndWritesTheTexts) {
  // From an empty bar the backward swing shows as a negative scale. The share is 25 / 50 = 0.5,
  // and the checks fall at 0.25 s, 0.75 s and 1.05 s, the last one past the end.
  Fill()->SetLocalScale({0.0f, 1.0f, 1.0f});
  bar->SetBar(25, 50, 1);
  EXPECT_EQ(bar->currentLevelTxt->text, "1");
  EXPECT_EQ(bar->progressTxt->text, "25/50");
  Run(0.25f);
  EXPECT_LT(Fill()->LocalScale().x, 0.0f) << "back-in-out first swings back";
  Run(0.5f);
  EXPECT_GT(Fill()->LocalScale().x, 0.0f);
  // Leaves room for the overshoot before the fill settles on 0.5.
  EXPECT_LT(Fill()->LocalScale().x, 0.5f + 0.1f);
  Run(0.3f);
  EXPECT_FLOAT_EQ(Fill()->LocalScale().x, 0.5f);
  EXPECT_FLOAT_EQ(Fill()->LocalScale().y, 1.0f);
}

TEST_F(ProgressBarTest, AGoalOfZeroFillsTheBarInsteadOfDividingByZero) {
  // With a goal of 0 the share counts as full, so the scale ends at 1.
  bar->SetBar(0, 0, 3);
  Run(1.1f);
  EXPECT_FLOAT_EQ(Fill()->LocalScale().x, 1.0f);
  EXPECT_EQ(bar->progressTxt->text, "0/0");
}

TEST_F(ProgressBarTest, ASecondCallRunsOnFromWhereTheFirstGot) {
  bar->SetBar(50, 50, 1);
  Run(0.5f);
  const float reached = Fill()->LocalScale().x;
  bar->SetBar(0, 50, 1);
  // A frame this short barely moves the new tween, so the scale still shows where it started.
  engine.Frame(1.0f / 600.0f);
  EXPECT_NEAR(Fill()->LocalScale().x, reached, 0.02f) << "starts from the current scale, not from 0 or 1";
  // Frame by frame the fill only glides: the first glide, had it run on, would pull it back up.
  float last = Fill()->LocalScale().x;
  // Sixty frames make up the full second, after which the fill must rest at 0 / 50 = 0.
  for (int frame = 0; frame < 60; ++frame) {
    engine.Frame(1.0f / 60.0f);
    const float now = Fill()->LocalScale().x;
    EXPECT_LT(std::abs(now - last), 0.1f) << "frame " << frame;
    EXPECT_LT(now, reached + 0.1f) << "frame " << frame;
    last = now;
  }
  EXPECT_FLOAT_EQ(Fill()->LocalScale().x, 0.0f);
}

}  // namespace

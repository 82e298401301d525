/*
 * Plays the tripled rank-up reward in the game scene, with taps pushed through the input and a
 * local video service that shows a card. SetUp waits until a video is ready, then opens the panel
 * at rank 2, where the plain reward is 200 and the triple 600. The tests start the video with
 * Triple, then let it end, claim before its end or skip it, and compare the money, since one
 * opening of the panel may pay just one of the two rewards.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/LocalRewardedVideoService.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/VideoCard.h"
#include "game/services/AdvertisementManager.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/RankUpPanel.h"
#include "game/ui/WindowManager.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// The rank-up panel of the game scene, its buttons pressed as a finger would.
class RankUpVideoScene : public GameSceneFixture {
 protected:
  RankUpVideoScene() : GameSceneFixture("rankup-video") {}

  // The statics are reset before time runs, so the readiness check starts afresh; the panel opens
  // last, once a video is known to be ready.
  void SetUp() override {
    ASSERT_EQ(error, std::nullopt);
    AdvertisementManager::ResetStatics();
    Run(3.5f);  // the first readiness check finds a video
    ASSERT_TRUE(AdvertisementManager::_Instance && AdvertisementManager::_Instance->isReady);
    GameMaster::rank = 2;
    GameMaster::money = 0;
    WindowManager::_instance->ShowRankUpPanel();
    Run(0.1f);
  }
  void TearDown() override { AdvertisementManager::ResetStatics(); }

  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) engine.Frame(1.0f / 60.0f);
  }
  // Down and up over the centre of the panel's button, one frame each.
  void Tap(const std::string& button) {
    Node* n = engine.Find("Canvas/RankUpPanel/Card/" + button);
    ASSERT_NE(n, nullptr) << button;
    const glm::vec2 at = n->GetComponent<UIRect>()->ScreenBounds().Center();
    Input::PushPointer(PointerAction::down, at.x, at.y);
    // The press gets a frame of its own before the release is pushed, so the two are handled one
    // after the other.
    engine.Frame(1.0f / 60.0f);
    Input::PushPointer(PointerAction::up, at.x, at.y);
    engine.Frame(1.0f / 60.0f);
  }
  static LocalRewardedVideoService& Video() { return *LocalRewardedVideoService::Current(); }
  RankUpPanel& Panel() { return *WindowManager::_instance->rankUpPanel; }
};

TEST_F(RankUpVideoScene, ClaimTappedDuringTheTripledRewardsVideoDoesNotPayTwice) {
  Tap("Triple");
  ASSERT_TRUE(Video().IsShowing());
  EXPECT_TRUE(VideoCard::Get()->IsShown());
  Tap("Claim");
  EXPECT_EQ(GameMaster::money, 0) << "the card takes the tap";
  EXPECT_TRUE(Panel().node->IsActive());
  // Long enough for the video to end by itself and the reward to arrive.
  Run(6.0f);
  EXPECT_FALSE(VideoCard::Get()->IsShown());
  EXPECT_EQ(GameMaster::money, 600);
  EXPECT_FALSE(Panel().node->IsActive());
  EXPECT_TRUE(GameController::_instance->allowToMove);
}

TEST_F(RankUpVideoScene, AClaimThatGotThroughBeforeTheVideoEndedIsTheOnlyPayment) {
  Tap("Triple");
  ASSERT_TRUE(Video().IsShowing());
  Panel().Close();  // as if a press reached the button anyway
  Run(6.0f);
  // The claim paid 200 and closed the panel; the end of the video adds no 600 on top.
  EXPECT_EQ(GameMaster::money, 200);
  EXPECT_FALSE(Panel().node->IsActive());
}

TEST_F(RankUpVideoScene, SkipComesAfterAFewSecondsEndsTheVideoAndLeavesThePanelOpen) {
  Tap("Triple");
  EXPECT_FALSE(VideoCard::Get()->SkipOffered());
  Run(VideoCard::skipAfterSeconds);
  ASSERT_TRUE(VideoCard::Get()->SkipOffered());
  const glm::vec2 at = VideoCard::Get()->SkipButton()->GetComponent<UIRect>()->ScreenBounds().Center();
  Input::PushPointer(PointerAction::down, at.x, at.y);
  engine.Frame(1.0f / 60.0f);
  Input::PushPointer(PointerAction::up, at.x, at.y);
  // These frames also deliver the release, so the push needs no separate frame.
  Run(0.1f);
  EXPECT_FALSE(Video().IsShowing());
  EXPECT_FALSE(VideoCard::Get()->IsShown());
  EXPECT_EQ(GameMaster::money, 0);
  EXPECT_TRUE(Panel().node->IsActive()) << "a skipped video leaves both buttons";
  Tap("Claim");
  EXPECT_EQ(GameMaster::money, 200);
}

}  // namespace

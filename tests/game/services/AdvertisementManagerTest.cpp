/*
 * Exercises rewarded videos from request to payout on the HUD scene, against the local video
 * service. Readiness has two sources, the service itself and the manager's periodic check, and
 * several tests work in the gap between them. A request stores a mode and pauses game time; a
 * finished video sends its events, grants what the mode stands for and clears the mode, while a
 * skipped or failed one grants nothing and keeps it. Most scenarios must therefore run until the
 * manager is ready before they ask for a video.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "game/ui/UpgradePanel.h"
#include "tests/game/services/AdsFixture.h"

namespace {

using Names = std::vector<std::string>;

class AdvertisementManagerTest : public AdsFixture {
 protected:
  // Sets rank and money before the panel is shown. With money at zero, the balance after a video
  // is exactly what the video paid.
  void OpenRankUpPanelAt(int rank) {
    GameMaster::rank = rank;
    GameMaster::money = 0;
    windows->ShowRankUpPanel();
  }
};

// The instance is already set when SetUp has added the component, while the service's
// initialisation is looked at only after one frame.
TEST_F(AdvertisementManagerTest, RegistersBeforeTheFirstFrameAndInitialisesTheServiceWithTestModeOff) {
  EXPECT_EQ(AdvertisementManager::_Instance, ads);
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(Video().IsInitialized());
  EXPECT_FALSE(Video().TestMode());
  EXPECT_FALSE(ads->isReady);
}

// The first frame plus 2.9 s comes to about 2.92 s, short of the check at 3 s; another 0.15 s
// passes it. Once fill is switched off, three more seconds contain the next check, which turns the
// buttons off again.
TEST_F(AdvertisementManagerTest, ChecksReadinessEveryThreeSecondsOfGameTimeAndSetsEveryAdButton) {
  Button* second = AddAdButton("Second");
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(adButton->interactable) << "a button active at start waits for the first check";
  Run(2.9f);
  EXPECT_FALSE(ads->isReady) << "ready after 2 s, but the check runs only at 3 s";
  Run(0.15f);
  EXPECT_TRUE(ads->isReady);
  EXPECT_TRUE(adButton->interactable);
  EXPECT_TRUE(second->interactable);

  Video().SetFill(false);
  Run(3.0f);
  EXPECT_FALSE(ads->isReady);
  EXPECT_FALSE(adButton->interactable);
  EXPECT_FALSE(second->interactable);
}

// Ten seconds at time scale 0 add nothing to the check's timer, so a full interval has to pass
// after resuming before the manager is ready.
TEST_F(AdvertisementManagerTest, TheCheckDoesNotAdvanceWhileTheGameIsPaused) {
  engine.Frame(1.0f / 60.0f);
  Time::timeScale = 0.0f;
  Run(10.0f);
  EXPECT_FALSE(ads->isReady);
  Time::timeScale = 1.0f;
  Run(3.0f);
  EXPECT_TRUE(ads->isReady);
}

// The late button gets its state on activation, without waiting for another check. Deactivating it
// takes it out of the manager's list.
TEST_F(AdvertisementManagerTest, AButtonActivatedAfterASuccessfulCheckIsInteractableAtOnce) {
  Button* late = AddAdButton("Late", false);
  RunUntilReady();
  late->node->SetActive(true);
  EXPECT_TRUE(late->interactable);
  late->node->SetActive(false);
  EXPECT_EQ(std::count(ads->buttons.begin(), ads->buttons.end(), Ref<Button>(late)), 0);
}

TEST_F(AdvertisementManagerTest, AButtonWokenBeforeTheManagerJoinsOnItsFirstFrame) {
  // The fixture's manager is switched off and the statics cleared, so the early button wakes with
  // no manager to join. It has to find the second one on the first frame.
  ads->node->SetActive(false);
  AdvertisementManager::ResetStatics();
  Button* early = AddAdButton("Early");
  auto* second = engine.CreateNode("Ads2")->AddComponent<AdvertisementManager>();
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(std::count(second->buttons.begin(), second->buttons.end(), Ref<Button>(early)), 1);
}

// At 2.5 s the service has a video, but the manager's check (at 3 s) has not seen it yet:
// the request goes by the manager's word.
TEST_F(AdvertisementManagerTest, ARequestWhileNotReadyOnlyRemembersTheMode) {
  Run(2.5f);
  ASSERT_TRUE(Video().IsReady("Rewarded_Android"));
  ASSERT_FALSE(ads->isReady);
  GameMaster::money = 0;
  ads->ShowReward("rank");
  EXPECT_EQ(ads->ModeString(), "rank");
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(Video().IsShowing());
  // This passes the check at 3 s, which shows that becoming ready does not replay the earlier
  // request.
  Run(1.0f);
  EXPECT_EQ(GameMaster::money, 0);
}

TEST_F(AdvertisementManagerTest, ReadinessLostSinceTheCheckIsLoggedAndNothingPauses) {
  RunUntilReady();
  // The manager's flag still holds the last check's result, so the request gets past it and meets
  // the service's own refusal.
  Video().SetFill(false);
  LogCapture log;
  ads->ShowReward("getPower");
  EXPECT_TRUE(log.Contains("Rewarded video is not ready at the moment! Please try again later!"));
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(Video().IsShowing());
}

TEST_F(AdvertisementManagerTest, AWatchedRankVideoSendsBothEventsPaysTripleAndClosesThePanel) {
  RunUntilReady();
  OpenRankUpPanelAt(3);
  // Drops what was logged before, so that the event lists below hold only what this video sent.
  AnalyticsSink::Reset();
  panel->ShowReward();
  EXPECT_EQ(Time::timeScale, 0.0f) << "the game pauses while the video plays";
  EXPECT_TRUE(Video().IsShowing());
  WatchToTheEnd();
  // Triple pay of 1200 at rank 3 means a plain reward of 400.
  EXPECT_EQ(GameMaster::money, 1200);
  EXPECT_FALSE(panel->node->IsActive());
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(ads->ModeString(), "");
  EXPECT_EQ(Events("social"), (Names{"All_Rewards", "RV_RankUp"}));
  EXPECT_EQ(Events("statistics"), (Names{"All_Rewards", "RV_RankUp"}));
}

// One way for a video to end without a reward: `arrange` is called on the video service before the
// request, and `warns` tells whether exactly one warning must be logged.
struct UnwatchedCase {
  const char* name;
  void (LocalRewardedVideoService::*arrange)();
  bool warns;
};

class UnwatchedVideo : public AdvertisementManagerTest, public ::testing::WithParamInterface<UnwatchedCase> {};

TEST_P(UnwatchedVideo, GrantsNothingAndTheGameGoesOnAtNormalSpeed) {
  RunUntilReady();
  OpenRankUpPanelAt(3);
  AnalyticsSink::Reset();
  (Video().*GetParam().arrange)();
  // Capturing starts only after the run-up, so the warning count below covers just this request
  // and its video.
  LogCapture log;
  panel->ShowReward();
  WatchToTheEnd();
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(GameMaster::money, 0);
  EXPECT_TRUE(panel->node->IsActive()) << "the panel stays open with both buttons";
  EXPECT_EQ(ads->ModeString(), "rank") << "the mode stays until the next request";
  EXPECT_TRUE(Events("social").empty());
  EXPECT_EQ(log.warnings.size(), GetParam().warns ? 1u : 0u);
  EXPECT_EQ(GetParam().warns, log.Contains("The ad did not finish due to an error."));
}

INSTANTIATE_TEST_SUITE_P(Results, UnwatchedVideo,
                         ::testing::Values(UnwatchedCase{"skipped", &LocalRewardedVideoService::SkipNextShow, false},
                                           UnwatchedCase{"failed", &LocalRewardedVideoService::FailNextShow, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdvertisementManagerTest, AWatchedVideoAfterASkippedOneStillPays) {
  RunUntilReady();
  OpenRankUpPanelAt(2);
  Video().SkipNextShow();
  panel->ShowReward();
  WatchToTheEnd();
  ASSERT_FLOAT_EQ(Time::timeScale, 1.0f);
  Run(6.0f);  // the next video loads and a check sees it
  ASSERT_TRUE(ads->isReady);
  panel->ShowReward();
  WatchToTheEnd();
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(GameMaster::money, 600);
}

// The general event does not depend on the mode: an unknown one still sends it and is cleared
// afterwards, but adds no second event and pays nothing.
TEST_F(AdvertisementManagerTest, AWatchedVideoOfAnUnknownModeSendsOnlyAllRewards) {
  RunUntilReady();
  GameMaster::money = 0;
  AnalyticsSink::Reset();
  ads->ShowReward("nothing");
  WatchToTheEnd();
  EXPECT_EQ(Events("social"), (Names{"All_Rewards"}));
  EXPECT_EQ(GameMaster::money, 0);
  EXPECT_EQ(ads->ModeString(), "");
}

TEST_F(AdvertisementManagerTest, AWatchedGetPowerVideoStartsTheOfferedPowerUp) {
  auto* powers = engine.CreateNode("PowerUps")->AddComponent<PowerUpManager>();
  // Stands in for an offer on screen: the video starts whichever power is current, and the second
  // event carries that power's name.
  powers->currentPower = PowerUps::doubleMoney;
  powers->onUIPower = true;
  RunUntilReady();
  ads->ShowReward("getPower");
  WatchToTheEnd();
  EXPECT_TRUE(powers->onPower);
  EXPECT_TRUE(powers->isDouble);
  EXPECT_EQ(Events("social"), (Names{"All_Rewards", "RV_DOUBLEMONEY"}));
}

// The level rises while money stays as it was, and the general event comes before the one named
// after the upgraded line.
TEST_F(AdvertisementManagerTest, AWatchedUpgradeLineVideoGrantsAFreeLevelAfterAllRewards) {
  Node* panelNode = engine.CreateNode("UpgradePanel");
  panelNode->SetActive(false);
  windows->upgradePanel = panelNode->AddComponent<UpgradePanel>();
  RunUntilReady();
  const int money = GameMaster::money;
  AnalyticsSink::Reset();
  windows->upgradePanel->WatchRV(UpgradeModel::punchPower);
  WatchToTheEnd();
  EXPECT_EQ(GameMaster::lvl_PunchPower, 2);
  EXPECT_EQ(GameMaster::money, money);
  EXPECT_EQ(Events("social"), (Names{"All_Rewards", "RV_Up_punchPower"}));
  EXPECT_EQ(Events("statistics"), (Names{"All_Rewards", "RV_Up_punchPower"}));
}

TEST_F(AdvertisementManagerTest, AnAdButtonBoundToRVShowAsksForItsMode) {
  // The three lists belong together by index: the node, the component method to call on it and the
  // argument passed. The click waits for readiness because the button is not interactable before
  // the first successful check.
  adButton->onClickTargets = {adButton->node};
  adButton->onClickMethods = {"RVButton.RVShow"};
  adButton->onClickArguments = {"getPower"};
  RunUntilReady();
  ASSERT_TRUE(adButton->Click());
  EXPECT_EQ(ads->ModeString(), "getPower");
  EXPECT_TRUE(Video().IsShowing());
}

TEST_F(AdvertisementManagerTest, LogsTheServiceCallbacksWithoutChangingState) {
  engine.Frame(1.0f / 60.0f);
  LogCapture log;
  Run(3.0f);  // the check asks about the placement once a video is ready
  Video().ReportError("no network");
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(log.Contains("AdReady : Rewarded_Android"));
  EXPECT_TRUE(log.Contains("no network"));
  // The start callback is looked for only after a further frame, as with the error above.
  ads->ShowReward("rank");
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(log.Contains("DidStart : Rewarded_Android"));
  EXPECT_FALSE(log.Contains("local-game-id")) << "the game id is never logged";
}

}  // namespace

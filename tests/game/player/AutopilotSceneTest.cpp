#include <gtest/gtest.h>

#include "engine/platform/LocalRewardedVideoService.h"
#include "game/player/Autopilot.h"
#include "game/services/AdvertisementManager.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/RankUpPanel.h"
#include "game/ui/WindowManager.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// The game scene with the autopilot at the controls and the rank-up panel open at rank 2,
// whose plain reward is 200.
class AutopilotScene : public AutopilotSceneFixture {
 protected:
  AutopilotScene() : AutopilotSceneFixture("autopilot-scene") {}

  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) engine.Frame(1.0f / 60.0f);
  }
  void OpenRankUpPanel() {
    GameMaster::rank = 2;
    GameMaster::money = 0;
    WindowManager::_instance->ShowRankUpPanel();
  }
  // Frames until the panel closes (at most `seconds`); the money the moment it closed.
  int MoneyWhenClosed(float seconds) {
    Node* panel = WindowManager::_instance->rankUpPanel->node;
    for (float t = 0.0f; t < seconds && panel->IsActive(); t += 1.0f / 60.0f) engine.Frame(1.0f / 60.0f);
    EXPECT_FALSE(panel->IsActive()) << "the autopilot closed the panel";
    return GameMaster::money;
  }
};

TEST_F(AutopilotScene, TakesTheTripledRankRewardWhenAVideoIsReady) {
  Run(3.5f);  // the first readiness check finds a video
  OpenRankUpPanel();
  EXPECT_EQ(MoneyWhenClosed(15.0f), 600);
  EXPECT_TRUE(GameController::_instance->allowToMove);
}

TEST_F(AutopilotScene, TakesThePlainRankRewardWhenNoVideoComes) {
  LocalRewardedVideoService::Current()->SetFill(false);
  Run(3.5f);
  OpenRankUpPanel();
  EXPECT_EQ(MoneyWhenClosed(15.0f), 200);
}

}  // namespace

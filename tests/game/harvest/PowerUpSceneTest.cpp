/*
 * Plays the power-up offer in the shipped scene, from loading to the start of the power. The
 * fixture clears the managers' static state, loads the scene and keeps the load error, which the
 * test checks before it touches any node. The test then runs frames until the offer is up, clicks
 * its button and keeps running frames until the paused game moves again.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/LocalRewardedVideoService.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/harvest/DogScript.h"
#include "game/harvest/PowerUpManager.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/WindowManager.h"
#include "tests/game/harvest/HarvestWorld.h"

namespace {

// The game scene as shipped: the offer button is an ad button of the "getPower" mode.
class PowerUpScene : public ::testing::Test {
 protected:
  PowerUpScene() {
    HarvestWorld::ResetGameState();
    PowerUpManager::ResetStatics();
    AdvertisementManager::ResetStatics();
    AnalyticsManager::ResetStatics();
    WindowManager::ResetStatics();
    Application::persistentDataPath = "";
    error = SceneLoader::LoadFile(PELMORA_CONTENT_DIR "/scenes/game.json");
  }
  ~PowerUpScene() override {
    PowerUpManager::ResetStatics();
    AdvertisementManager::ResetStatics();
    WindowManager::ResetStatics();
  }
  void Run(float seconds) {
    // A sum that falls short of `seconds` by less than 1e-4 through float rounding counts as
    // reached and gets no extra frame.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 60.0f) engine.Frame(1.0f / 60.0f);
  }
  Engine engine;
  std::optional<std::string> error;
};

TEST_F(PowerUpScene, AWatchedVideoOnTheOfferButtonStartsTheOfferedPowerUp) {
  ASSERT_EQ(error, std::nullopt);
  PowerUpManager* powers = PowerUpManager::_instance;
  ASSERT_NE(powers, nullptr);
  ASSERT_TRUE(powers->powerBtn && powers->powerTimerHolder && powers->dog && powers->timerTxt && powers->filler);
  ASSERT_EQ(powers->images.size(), 3u);
  ASSERT_NE(powers->dog->GetComponent<DogScript>(), nullptr);
  Run(50.1f);
  ASSERT_TRUE(powers->onUIPower);
  auto* button = powers->powerBtn->GetComponent<Button>();
  ASSERT_TRUE(button->interactable) << "a video has been ready since the first check";
  // Replaces whatever power the offer holds, so that the checks below can look at the dog.
  powers->currentPower = PowerUps::dog;
  ASSERT_TRUE(button->Click());
  EXPECT_EQ(Time::timeScale, 0.0f);
  // Frames must keep coming while the time scale is 0, or the pause would not end; 600 of them cap
  // the wait at ten seconds.
  for (int i = 0; i < 600 && Time::timeScale == 0.0f; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(powers->onPower);
  EXPECT_TRUE(powers->dog->IsActive());
  EXPECT_TRUE(powers->powerTimerHolder->IsActive());
  EXPECT_FALSE(powers->powerBtn->IsActive());
}

}  // namespace

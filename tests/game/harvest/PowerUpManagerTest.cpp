/*
 * Checks the cycle of timed power-ups: an offer appears after a wait, lapses or is taken, and a
 * taken power runs on a countdown before the wait starts over. The fixture wires the manager to
 * its button, images, timer text and dog; tests then either let the offer come by running frames
 * or force one with Start. Effects are read where they act: on the player, the dog, the manager's
 * own flag and the money total.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>

#include "engine/core/Application.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/harvest/PowerUpManager.h"
#include "game/player/PlayerMovement.h"
#include "game/services/AnalyticsManager.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "tests/game/harvest/HarvestWorld.h"

namespace {

constexpr float frame = 1.0f / 60.0f;

// The manager with its offer button, countdown display and dog, built in code.
class PowerUpManagerTest : public ::testing::Test {
 protected:
  HarvestWorld world;
  PowerUpManager* powers = nullptr;
  Node* dog = nullptr;

  void SetUp() override {
    // Cleared before the managers are created, because the PowerUpManager registers its instance
    // on creation and a later reset would wipe it.
    PowerUpManager::ResetStatics();
    AnalyticsManager::ResetStatics();
    Application::persistentDataPath = "";  // analytics stay in memory
    Engine& engine = world.engine;
    engine.CreateNode("Analytics")->AddComponent<AnalyticsManager>();
    powers = engine.CreateNode("PowerUps")->AddComponent<PowerUpManager>();
    // Indexed by the number of the power, so the order has to follow the PowerUps values.
    powers->images = {"fist", "dog", "cash"};
    Node* button = engine.CreateNode("PowerBtn");
    powers->powerBtn = button;
    powers->powerUpImage = button->AddComponent<Image>();
    powers->filler = engine.CreateNode("Filler", button)->AddComponent<Image>();
    Node* holder = engine.CreateNode("TimerHolder");
    powers->powerTimerHolder = holder;
    powers->powerUpTimerImage = holder->AddComponent<Image>();
    powers->timerTxt = engine.CreateNode("Timer", holder)->AddComponent<Text>();
    dog = engine.CreateNode("Dog");
    powers->dog = dog;
    // All start hidden, so whatever shows later was switched on after setup.
    button->SetActive(false);
    holder->SetActive(false);
    dog->SetActive(false);
  }

  void TearDown() override {
    PowerUpManager::ResetStatics();
    AnalyticsManager::ResetStatics();
  }

  void Run(float seconds) { world.Run(seconds, frame); }
  bool ButtonShown() const { return powers->powerBtn->IsActive(); }
  bool HolderShown() const { return powers->powerTimerHolder->IsActive(); }

  // Puts the manager in the state of a showing offer and takes it at once, skipping the 50 s wait
  // and the draw. The frame comes first so that first-frame setup is over before the fields are
  // set; currentPower and num must name the same power.
  void Start(PowerUps power) {
    world.Frame();
    powers->currentPower = power;
    powers->num = static_cast<int>(power);
    powers->onUIPower = true;
    powers->powerBtn->SetActive(true);
    powers->GetPower();
  }

  // Picks the names of app events sent to the social service out of the recorded JSON lines, in
  // order; calls to other services are skipped.
  static std::vector<std::string> SocialEvents() {
    std::vector<std::string> names;
    for (const std::string& text : AnalyticsSink::Lines()) {
      const auto line = nlohmann::json::parse(text);
      if (line["service"] == "social" && line["call"] == "logAppEvent") names.push_back(line["name"]);
    }
    return names;
  }
};

TEST_F(PowerUpManagerTest, RegistersOnCreation) { EXPECT_EQ(PowerUpManager::_instance, powers); }

TEST_F(PowerUpManagerTest, TheFirstOfferComesFiftySecondsAfterStartWithItsPicture) {
  Run(49.9f);
  EXPECT_FALSE(powers->onUIPower);
  EXPECT_FALSE(ButtonShown());
  Run(0.2f);
  ASSERT_TRUE(powers->onUIPower);
  EXPECT_TRUE(ButtonShown());
  EXPECT_EQ(powers->num, static_cast<int>(powers->currentPower));
  const std::string& picture = powers->images[static_cast<size_t>(powers->num)];
  EXPECT_EQ(powers->powerUpImage->sprite, picture);
  EXPECT_EQ(powers->powerUpTimerImage->sprite, picture);
  // The offer's 10 s have only just begun, at most 0.2 s ago.
  EXPECT_NEAR(powers->UITimer, 10.0f, 0.2f);
}

TEST_F(PowerUpManagerTest, AnOfferNotTakenDisappearsAfterTenSecondsAndTheNextComesFiftyLater) {
  Run(50.1f);
  ASSERT_TRUE(powers->onUIPower);
  // The offer came at 50 s, so at 55.1 s about half its time is left, and at 60.1 s it is gone.
  Run(5.0f);
  EXPECT_NEAR(powers->filler->fillAmount, 0.5f, 0.03f);
  Run(5.0f);
  EXPECT_FALSE(powers->onUIPower);
  EXPECT_FALSE(ButtonShown());
  // The count restarted near 60 s and has reached about 49.9 s here; the next 0.3 s take it past
  // 50.
  Run(49.8f);
  EXPECT_FALSE(powers->onUIPower) << "no counting while the offer showed";
  Run(0.3f);
  EXPECT_TRUE(powers->onUIPower);
}

TEST_F(PowerUpManagerTest, OffersAreDrawnFromAllThree) {
  std::set<PowerUps> seen;
  for (int i = 0; i < 40; ++i) {
    powers->onUIPower = false;
    // Puts the wait at its end, so the next frame makes a new offer; the flag above has to be
    // down, as no counting happens while an offer shows. If the three are equally likely, 40 draws
    // miss one of them about three times in ten million.
    powers->powerShowTimer = 50.0f;
    world.Frame();
    seen.insert(powers->currentPower);
  }
  EXPECT_EQ(seen.size(), 3u);
}

// A power with its running time, the event logged when it is taken and the countdown text one
// frame later.
struct PowerCase {
  PowerUps power;
  float seconds;
  const char* event;
  const char* firstCountdown;
};

// Runs the same test once for each power; Effect looks at the one thing that the power under test
// changes.
class EachPowerUp : public PowerUpManagerTest, public ::testing::WithParamInterface<PowerCase> {
 protected:
  bool Effect() const {
    switch (GetParam().power) {
      case PowerUps::punch: return world.player->isOnPower;
      case PowerUps::dog: return dog->IsActive();
      case PowerUps::doubleMoney: return powers->isDouble;
    }
    return false;
  }
};

TEST_P(EachPowerUp, RunsForItsTimeWithACountdownThenEnds) {
  const PowerCase c = GetParam();
  // Drops what setup recorded, so the list below holds only what taking the power logs.
  AnalyticsSink::Reset();
  Start(c.power);
  EXPECT_EQ(SocialEvents(), std::vector<std::string>{c.event});
  EXPECT_FALSE(ButtonShown());
  EXPECT_TRUE(HolderShown());
  EXPECT_TRUE(powers->onPower);
  EXPECT_FALSE(powers->onUIPower);
  EXPECT_TRUE(Effect());
  // One frame takes 60 s to about 59.98 s, and the display cuts to whole seconds: 00:59.
  world.Frame();
  EXPECT_EQ(powers->timerTxt->text, c.firstCountdown);
  // Leaves just under 0.5 s, which already reads as 00:00 while the power still works. The next
  // 0.6 s go about 0.1 s past the end.
  Run(c.seconds - 0.5f);
  EXPECT_TRUE(Effect());
  EXPECT_EQ(powers->timerTxt->text, "00:00") << "the last second";
  Run(0.6f);
  EXPECT_FALSE(Effect());
  EXPECT_FALSE(powers->onPower);
  EXPECT_FALSE(HolderShown());
  EXPECT_EQ(powers->timerTxt->text, "00:00");
  // With that 0.1 s the new wait stands at about 49.6 s, still short of 50.
  Run(49.5f);
  EXPECT_FALSE(powers->onUIPower) << "counting restarts from 0 after the end";
}

INSTANTIATE_TEST_SUITE_P(Powers, EachPowerUp,
                         ::testing::Values(PowerCase{PowerUps::punch, 60.0f, "RV_PUNCH", "00:59"},
                                           PowerCase{PowerUps::dog, 180.0f, "RV_DOG", "02:59"},
                                           PowerCase{PowerUps::doubleMoney, 120.0f, "RV_DOUBLEMONEY", "01:59"}));

TEST_F(PowerUpManagerTest, TheCountdownShowsWholeMinutesAndSeconds) {
  Start(PowerUps::dog);
  // The extra frame is used up by the step below, leaving 65.5 s: one minute and five whole
  // seconds, with half a second to spare against rounding.
  powers->powerTimer = 65.5f + frame;
  world.Frame();
  EXPECT_EQ(powers->timerTxt->text, "01:05");
}

TEST_F(PowerUpManagerTest, ThePunchPowerUpMakesThePunchTenTimesStronger) {
  world.Frame();
  // Taken before the power starts, as the reference for the factor of ten.
  const int plain = world.player->GetPower();
  Start(PowerUps::punch);
  EXPECT_EQ(world.player->GetPower(), plain * 10);
}

TEST_F(PowerUpManagerTest, DoubleMoneyDoublesEveryAdditionWithoutASave) {
  Start(PowerUps::doubleMoney);
  GameMaster::money = 0;
  // While the power is on, 50 counts as 100; after it ends the next 50 adds just 50, for 150.
  world.controller->AddMoney(50, false);
  EXPECT_EQ(GameMaster::money, 100);
  powers->OnCompletePower();
  world.controller->AddMoney(50, false);
  EXPECT_EQ(GameMaster::money, 150);
}

TEST_F(PowerUpManagerTest, OnCompletePowerSwitchesOffAllThreeEffects) {
  Start(PowerUps::dog);
  // Start turns on only the dog, so the other two effects are forced on to show that one call
  // clears them all.
  powers->isDouble = true;
  world.player->PunchPower(true);
  powers->OnCompletePower();
  EXPECT_FALSE(powers->isDouble);
  EXPECT_FALSE(dog->IsActive());
  EXPECT_FALSE(world.player->isOnPower);
  EXPECT_FALSE(powers->onPower);
  EXPECT_FALSE(HolderShown());
}

TEST_F(PowerUpManagerTest, NothingIsCountedWhileTheGameIsPaused) {
  world.Frame();
  const float counted = powers->powerShowTimer;
  Time::timeScale = 0.0f;
  // Frames still run, as the loop counts its own time, but a time scale of 0 makes each of them
  // last no game time.
  Run(60.0f);
  EXPECT_FALSE(powers->onUIPower);
  EXPECT_FLOAT_EQ(powers->powerShowTimer, counted);
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/effects/ParticleBurst.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/buildings/Buyable_Ground.h"
#include "game/buildings/Trigger_Open.h"
#include "game/buildings/Trigger_Open_Corn.h"
#include "game/state/GameMaster.h"
#include "game/ui/PayingReadout.h"
#include "tests/game/buildings/BuildingsWorld.h"

namespace {

// A ground for sale with a money spot and a corn spot, and the HUD readout watching them.
struct Paying {
  BuildingsWorld world;
  Buyable_Ground* ground = nullptr;
  PayingReadout* readout = nullptr;
  ParticleBurst* burst = nullptr;

  explicit Paying(int price) {
    PayingReadout::ResetStatics();
    GameMaster::rank = 100;  // rank rewards must not open panels here
    ground = world.MakeGround({0, 0, 0}, price);
    Node* hud = world.engine.CreateNode("Paying");
    readout = hud->AddComponent<PayingReadout>();
    readout->panel = world.engine.CreateNode("Panel", hud);
    readout->panel->SetActive(false);
    readout->priceTxt = world.engine.CreateNode("Price", readout->panel.Get())->AddComponent<Text>();
    readout->picture = world.engine.CreateNode("Picture", readout->panel.Get())->AddComponent<Image>();
    burst = world.engine.CreateNode("Burst")->AddComponent<ParticleBurst>();
    readout->burst = burst;
    world.Frame();
  }
  ~Paying() { PayingReadout::ResetStatics(); }

  // What the readout shows after each physics step in the spot, until it stops changing
  // for `quiet` steps; repeated texts are kept once. Each new text is checked against the
  // price at that step.
  template <class Spot>
  std::vector<std::string> Watch(Spot& spot, const char* prefix, int quiet = 40) {
    std::vector<std::string> shown{readout->Shown()};
    for (int still = 0; still < quiet; ++still) {
      BuildingsWorld::Stay(spot, *world.playerBody);
      readout->Update();
      if (readout->Shown() == shown.back()) continue;
      shown.push_back(readout->Shown());
      if (ground->coinToOpen > 0) {
        EXPECT_EQ(shown.back(), prefix + std::to_string(ground->coinToOpen));
      }
      still = 0;
    }
    return shown;
  }
};

TEST(PayingReadout, CountsTheMoneyPriceDownStepByStepAndCelebratesTheOpening) {
  Paying p(150);
  GameMaster::money = 1000;
  Trigger_Open* spot = p.world.MakeSpot(p.ground);
  spot->OnTriggerEnter(*p.world.playerBody);
  EXPECT_EQ(p.readout->Shown(), "$150");
  EXPECT_EQ(p.readout->picture->sprite, p.readout->moneySprite);
  const glm::vec3 pad = spot->node->Position();
  const std::vector<std::string> shown = p.Watch(*spot, "$");
  EXPECT_GE(shown.size(), 8u) << "every payment step is seen";
  EXPECT_EQ(shown.back(), "OPEN!");
  EXPECT_TRUE(p.burst->IsPlaying()) << "a burst goes off over the spot";
  EXPECT_NEAR(glm::distance(p.burst->node->Position(), pad + glm::vec3(0, 1, 0)), 0.0f, 1e-4f)
      << "where the spot stood, not where the opening ground sank to";
  p.world.Run(1.3f);
  EXPECT_EQ(p.readout->Shown(), "") << "the readout leaves after the opening";
  EXPECT_FALSE(p.readout->IsWatching());
}

TEST(PayingReadout, ShowsTheCornOwedAndLeavesWithThePlayerKeepingThePrice) {
  Paying p(40);
  Trigger_Open_Corn* spot = p.world.MakeCornSpot(p.ground);
  p.world.Carry(3);
  spot->OnTriggerEnter(*p.world.playerBody);
  EXPECT_EQ(p.readout->picture->sprite, p.readout->cornSprite);
  EXPECT_EQ(p.Watch(*spot, ""), (std::vector<std::string>{"40", "39", "38", "37"})) << "one corn a step, no $";
  spot->OnTriggerExit(*p.world.playerBody);
  EXPECT_EQ(p.readout->Shown(), "");
  EXPECT_FALSE(p.burst->IsPlaying());
  EXPECT_EQ(p.ground->coinToOpen, 37);
}

// Stepping off one spot must not hide the readout of the one the player now stands on.
TEST(PayingReadout, LeavingAnotherSpotKeepsTheWatchedPrice) {
  Paying p(500);
  Buyable_Ground* other = p.world.MakeGround({20, 0, 0}, 900, 0, "Other");
  Trigger_Open* near = p.world.MakeSpot(p.ground);
  Trigger_Open* far = p.world.MakeSpot(other);
  GameMaster::money = 0;
  far->OnTriggerEnter(*p.world.playerBody);
  near->OnTriggerEnter(*p.world.playerBody);
  far->OnTriggerExit(*p.world.playerBody);
  EXPECT_EQ(p.readout->Shown(), "$500");
}

}  // namespace

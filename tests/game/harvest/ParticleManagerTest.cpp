#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/math/Mathf.h"
#include "engine/ui/WorldText.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/MoneyParticle.h"
#include "game/harvest/ParticleManager.h"
#include "game/harvest/ParticleObject.h"
#include "game/player/PlayerMovement.h"
#include "tests/game/harvest/HarvestWorld.h"

namespace {

std::string Label(Node* text) { return text->GetComponent<MoneyParticle>()->txt->text; }

TEST(ParticleManager, TheTwentyFirstTextReusesAShowingOneStartingWithIndexOne) {
  HarvestWorld world;
  ParticleManager& effects = *world.particles;
  for (int i = 0; i < 20; ++i) effects.TextMoney(fmt::format("t{}", i));
  ASSERT_EQ(effects.texts.size(), 20u);
  effects.TextMoney("again");
  effects.TextMoney("and again");
  EXPECT_EQ(effects.texts.size(), 20u) << "no 21st text is made";
  EXPECT_EQ(Label(effects.texts[1].Get()), "again");
  EXPECT_EQ(Label(effects.texts[2].Get()), "and again");
  EXPECT_EQ(Label(effects.texts[0].Get()), "t0");
}

TEST(ParticleManager, ATextHidesHalfASecondAfterItsLastSetAndIsTakenAgain) {
  HarvestWorld world;
  ParticleManager& effects = *world.particles;
  effects.TextMoney("+1");
  effects.TextMoney("+1");
  Node* first = effects.texts[0].Get();
  world.Run(0.3f);
  effects.texts[0]->GetComponent<MoneyParticle>()->Set("+1");  // restarts its half second
  world.Run(0.35f);
  EXPECT_TRUE(first->IsActive());
  EXPECT_FALSE(effects.texts[1]->IsActive());
  world.Run(0.2f);
  EXPECT_FALSE(first->IsActive());
  effects.TextMoney("$12");
  EXPECT_EQ(effects.texts.size(), 2u);
  EXPECT_EQ(Label(first), "$12") << "the first free text is reused";
  EXPECT_EQ(first->GetParent(), effects.node);
}

TEST(ParticleManager, TextsAppearAboveTheMainPlayerAndRise) {
  HarvestWorld world;
  world.player->node->SetPosition({10, 0, 5});
  world.particles->TextMoney("+1");
  Node* text = world.particles->texts[0].Get();
  const glm::vec3 p = text->Position();
  EXPECT_FLOAT_EQ(p.y, 2.0f);
  EXPECT_LE(std::abs(p.x - 10.0f), 1.0f);
  EXPECT_LE(std::abs(p.z - 5.0f), 1.0f);
  world.Run(0.4f);
  EXPECT_NEAR(text->GetComponent<MoneyParticle>()->holder->LocalPosition().y, 3.0f, 1e-4f);
}

TEST(ParticleManager, ASeedBecomesThePickupsBodyWhereItWas) {
  HarvestWorld world;
  Node* seed = world.engine.CreateNode("Seed");
  seed->SetPosition({1, 2, 3});
  seed->SetLocalScale(glm::vec3(1.0f));
  Node* pickup = world.particles->CreateCollectible(seed, 3);
  ASSERT_NE(pickup, nullptr);
  auto* corn = pickup->GetComponent<Collectibles>();
  EXPECT_EQ(corn->number, 3);
  EXPECT_EQ(corn->value, 8);
  EXPECT_EQ(pickup->Position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(seed->GetParent(), pickup);
  EXPECT_EQ(seed->LocalPosition(), glm::vec3(0.0f));
  EXPECT_LT(Mathf::Angle(seed->LocalRotation(), Mathf::FromEuler({180, 0, 0})), 0.01f);
  world.Run(1.1f);
  EXPECT_NEAR(seed->LocalScale().x, 1.3f, 1e-4f) << "a small seed swells by 0.3";
}

// Straight below its target a money object climbs above it and comes down onto it.
TEST(ParticleObject, AMoneyObjectRisesPastATargetAboveItBeforeHomingIn) {
  HarvestWorld world;
  Node* target = world.engine.CreateNode("Target");
  target->SetPosition({0, 10, 0});
  Node* money = world.engine.CreateNode("Money");
  auto* flight = money->AddComponent<ParticleObject>();
  flight->GoToPos(target);
  EXPECT_EQ(money->tag, "Untagged");
  Ref<Node> alive = money;
  float highest = 0.0f;
  for (int frame = 0; frame < 600 && alive; ++frame) {
    const bool rising = flight->Stage() == 0;
    world.Frame();
    if (rising && alive) highest = std::max(highest, money->Position().y);
  }
  // It turns to home in once within 2 of the point it chases, which sits 3 above the
  // half-way mark: in continuous time that is 2 above the target, at 60 frames a second a
  // little less, as the last step is taken from further down.
  EXPECT_GT(highest, 11.5f);
  EXPECT_FALSE(alive) << "it is removed at the target";
}

TEST(ParticleManager, DelayedMoneyWaitsASecondBeforeItFlies) {
  HarvestWorld world;
  Node* money = world.engine.CreateNode("MoneyTemplate", &world.engine.TemplateRoot());
  money->AddComponent<ParticleObject>();
  world.particles->moneyObject = money;
  Node* from = world.engine.CreateNode("From");
  Node* to = world.engine.CreateNode("To");
  to->SetPosition({20, 0, 0});
  world.particles->BunchOfDeposite(from, to, 3, true);
  auto flights = world.engine.SceneRoot().GetComponentsInChildren<ParticleObject>();
  ASSERT_EQ(flights.size(), 3u);
  for (auto* f : flights) {
    const glm::vec3 p = f->node->Position();
    EXPECT_GE(p.y, 2.0f);
    EXPECT_LE(p.y, 5.0f);
    EXPECT_FALSE(f->IsFlying());
  }
  world.Run(0.9f);
  EXPECT_FALSE(flights[0]->IsFlying());
  world.Run(0.2f);
  EXPECT_TRUE(flights[0]->IsFlying());
}

}  // namespace

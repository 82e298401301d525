/*
 * Covers the harvest effects: floating money texts and their reuse, seeds turned into pickups,
 * money objects flying to a target, and dropped pickups landing. Each test builds its own
 * HarvestWorld, triggers an effect, steps frames and reads the resulting nodes, so tests share no
 * scene. Flying objects are destroyed on arrival, so tests that follow one to its end hold a Ref
 * to see when it is gone.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/WorldText.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/MoneyParticle.h"
#include "game/harvest/ParticleManager.h"
#include "game/harvest/ParticleObject.h"
#include "game/player/PlayerMovement.h"
#include "tests/game/harvest/HarvestWorld.h"

namespace {

// The node must be the root of a text, as that is where the MoneyParticle sits; the label itself
// is further down.
std::string Label(Node* text) { return text->GetComponent<MoneyParticle>()->txt->text; }

TEST(ParticleManager, TheTwentyFirstTextReusesAShowingOneStartingWithIndexOne) {
  HarvestWorld world;
  ParticleManager& effects = *world.particles;
  // No frame runs in this test, so all 20 texts are still showing and none is free when the next
  // one is asked for.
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
  // The first text is still showing, so this one gets a node of its own.
  effects.TextMoney("+1");
  Node* first = effects.texts[0].Get();
  world.Run(0.3f);
  effects.texts[0]->GetComponent<MoneyParticle>()->Set("+1");  // restarts its half second
  // At 0.65 s the first text is 0.35 s past its restart and still shows, while the second has
  // passed its 0.5 s. Another 0.2 s takes the first to 0.55 s and hides it too.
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

// The height is fixed at 2, while x and z may each be up to 1 away from the player. The rise is
// made by the holder inside the text, so it is read from the holder's local position, before the
// half second is up.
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
  // Compared by angle, because a quaternion and its negative stand for the same rotation.
  EXPECT_LT(Mathf::Angle(seed->LocalRotation(), Mathf::FromEuler({180, 0, 0})), 0.01f);
  // Long enough for the swelling to finish, from 1.0 to 1.3.
  world.Run(1.1f);
  EXPECT_NEAR(seed->LocalScale().x, 1.3f, 1e-4f) << "a small seed swells by 0.3";
}

// A money object at the origin flying to a new target at `to`.
ParticleObject* Launch(HarvestWorld& world, const glm::vec3& to, Node*& target) {
  // The target goes back through the reference parameter, since the return value is the flight.
  target = world.engine.CreateNode("Target");
  target->SetPosition(to);
  auto* flight = world.engine.CreateNode("Money")->AddComponent<ParticleObject>();
  flight->GoToPos(target);
  return flight;
}

// Straight below its target a money object climbs above it and comes down onto it.
TEST(ParticleObject, AMoneyObjectRisesPastATargetAboveItBeforeHomingIn) {
  HarvestWorld world;
  Node* target = nullptr;
  // With the object at height y, the half-way mark is (y + 10) / 2 and the chased point 3 above
  // it, so the gap is 8 - y / 2: 8 at launch and down to 2 at y = 12.
  ParticleObject* flight = Launch(world, {0, 10, 0}, target);
  Node* money = flight->node;
  EXPECT_EQ(money->tag, "Untagged");
  // Turns false once the node is destroyed; the plain pointer gives no such sign and must not be
  // used after that.
  Ref<Node> alive = money;
  float highest = 0.0f;
  for (int frame = 0; frame < 600 && alive; ++frame) {
    // Read before the frame, which may switch the stage or destroy the object. The frame in which
    // it turns still counts towards the highest point.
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

// Over its last unit a homing money object is as large as its distance to the target, so it
// shrinks into the target rather than vanishing at full size.
TEST(ParticleObject, AMoneyObjectShrinksOverItsLastUnit) {
  HarvestWorld world;
  Node* target = nullptr;
  ParticleObject* flight = Launch(world, {12, 0, 4}, target);
  Node* money = flight->node;
  Ref<Node> alive = money;
  float smallest = 1.0f;
  for (int frame = 0; frame < 2400 && alive; ++frame) {
    // Frames of 1/240 s, so that several fall within the last unit; 2400 of them allow 10 s for
    // the flight.
    world.Frame(1.0f / 240.0f);
    if (!alive) break;
    if (flight->Stage() == 0) {
      EXPECT_EQ(money->LocalScale(), glm::vec3(1.0f)) << "full size while rising";
      continue;
    }
    const float left = glm::distance(money->Position(), target->Position());
    // At a distance of 5 the scale is 1, at 0.4 it is 0.4. Both are read after the frame, so the
    // scale has to match the position reached in that same frame.
    EXPECT_NEAR(money->LocalScale().x, std::min(1.0f, left), 1e-5f) << "frame " << frame;
    EXPECT_EQ(money->LocalScale().x, money->LocalScale().z);
    smallest = std::min(smallest, money->LocalScale().x);
  }
  EXPECT_FALSE(alive);
  EXPECT_LT(smallest, 0.9f) << "seen shrinking before it went";
}

// A falling pickup that lands on the ground loses its body and becomes a volume to walk into;
// touching anything else leaves it solid.
TEST(Collectibles, APickupThatLandsStaysThereAsAVolume) {
  HarvestWorld world;
  Node* ground = world.engine.CreateNode("Ground");
  ground->tag = "ground";
  ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
  // The ground is 1 thick, so its top lies at y = 0; it reaches from -20 to 20 in x and z and so
  // runs under all three drops.
  ground->SetPosition({0, -0.5f, 0});
  Node* crate = world.engine.CreateNode("Crate");
  crate->AddComponent<BoxCollider>()->SetSize({2, 1, 2});
  crate->SetPosition({10, 0.5f, 0});

  // Pickups from the template have no collider or body, so each drop adds both and hands the body
  // to the pickup's `rb`.
  auto drop = [&](const glm::vec3& at) {
    Collectibles* pickup = world.MakePickup(1);
    pickup->node->SetPosition(at);
    pickup->node->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.5f));
    pickup->rb = pickup->node->AddComponent<Rigidbody>();
    return pickup;
  };
  Collectibles* onGround = drop({0, 3, 0});
  world.Run(2.0f);
  EXPECT_TRUE(onGround->node->GetComponent<BoxCollider>()->IsTrigger());
  EXPECT_EQ(onGround->node->GetComponent<Rigidbody>(), nullptr);
  const glm::vec3 landed = onGround->node->Position();
  EXPECT_LT(landed.y, 1.0f);
  world.Run(1.0f);
  // Exact equality is meant: with its body gone, nothing moves the pickup any more.
  EXPECT_EQ(onGround->node->Position(), landed) << "it stays where it landed";

  Node* pad = world.engine.CreateNode("Pad");
  pad->tag = "ground";
  auto* padVolume = pad->AddComponent<BoxCollider>();
  padVolume->SetSize({2, 1, 2});
  padVolume->SetTrigger(true);
  // The pad spans y = 1.5 to 2.5 above the ground. A pickup that fell through it would come to
  // rest on the ground below y = 1, which is how the height check tells the two apart.
  pad->SetPosition({-10, 2, 0});
  Collectibles* intoPad = drop({-10, 4, 0});
  world.Run(2.0f);
  EXPECT_TRUE(intoPad->node->GetComponent<BoxCollider>()->IsTrigger()) << "a ground volume entered lands it too";
  EXPECT_EQ(intoPad->node->GetComponent<Rigidbody>(), nullptr);
  EXPECT_GT(intoPad->node->Position().y, 1.0f) << "where it met the volume";

  // The crate's top is at y = 1 and it carries no ground tag, so the pickup comes to rest on it as
  // a solid body.
  Collectibles* onCrate = drop({10, 3, 0});
  world.Run(2.0f);
  EXPECT_FALSE(onCrate->node->GetComponent<BoxCollider>()->IsTrigger()) << "a crate is not the ground";
  EXPECT_NE(onCrate->node->GetComponent<Rigidbody>(), nullptr);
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
  // The search starts at the scene root, so the template under the template root is not counted.
  auto flights = world.engine.SceneRoot().GetComponentsInChildren<ParticleObject>();
  ASSERT_EQ(flights.size(), 3u);
  for (auto* f : flights) {
    const glm::vec3 p = f->node->Position();
    EXPECT_GE(p.y, 2.0f);
    EXPECT_LE(p.y, 5.0f);
    EXPECT_FALSE(f->IsFlying());
  }
  // The two runs stop at 0.9 s and 1.1 s, either side of the one-second delay.
  world.Run(0.9f);
  EXPECT_FALSE(flights[0]->IsFlying());
  world.Run(0.2f);
  EXPECT_TRUE(flights[0]->IsFlying());
}

}  // namespace

/*
 * Drives the dog through whole frames of a small harvest world and checks what it chases, what it
 * drops and what reaches the player's stack. Each test places its pickups or the player, calls
 * Release and then steps frames, since noticing, chasing and dropping happen while frames run.
 * Noticed pickups collect in dog->corns, and dog->target is the node being followed. When that
 * list empties, the tests allow at least one more frame before they expect the player as target
 * again.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/Application.h"
#include "engine/core/Node.h"
#include "engine/effects/ParticleBurst.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/effects/SineRotate.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/DogScript.h"
#include "game/harvest/DogTrigger.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameMaster.h"
#include "tests/game/harvest/HarvestWorld.h"

namespace {

Rigidbody* AddKinematicBody(Node* n) {
  auto* body = n->AddComponent<Rigidbody>();
  // Kinematic and without gravity, so the physics neither pushes the body nor lets it fall; the
  // follow test relies on y staying at 0.
  body->isKinematic = true;
  body->useGravity = false;
  return body;
}

SphereCollider* AddTrigger(Node* n, float radius) {
  auto* volume = n->AddComponent<SphereCollider>();
  volume->SetTrigger(true);
  volume->SetRadius(radius);
  return volume;
}

// The dog as the scene holds it: a body with a small mouth volume, a wider sensing volume
// with its own body, the swinging model and the eating burst. It starts inactive.
class DogScriptTest : public ::testing::Test {
 protected:
  HarvestWorld world;
  DogScript* dog = nullptr;
  SineRotate* swing = nullptr;

  void SetUp() override {
    Application::persistentDataPath = "";
    Node* dogNode = world.engine.CreateNode("Dog");
    // Switched off before any component is added, so that the dog first becomes active in Release,
    // after the test has set its positions.
    dogNode->SetActive(false);
    AddKinematicBody(dogNode);
    AddTrigger(dogNode, 0.6f);
    dog = dogNode->AddComponent<DogScript>();
    Node* sense = world.engine.CreateNode("Sense", dogNode);
    AddKinematicBody(sense);
    AddTrigger(sense, 8.0f);
    sense->AddComponent<DogTrigger>()->dog = dog;
    swing = world.engine.CreateNode("Model", dogNode)->AddComponent<SineRotate>();
    dog->rot = swing;
    dog->eatParticle = world.engine.CreateNode("Eat", dogNode)->AddComponent<ParticleBurst>();
    world.Frame();
  }

  // A pickup lying on the ground: a trigger volume without a body.
  Collectibles* LoosePickup(const glm::vec3& position, int kind = 1) {
    Collectibles* pickup = world.MakePickup(kind);
    pickup->node->SetPosition(position);
    pickup->node->AddComponent<BoxCollider>()->SetTrigger(true);
    return pickup;
  }

  // Runs no frame itself: the first test reads the dog's position straight afterwards, so the
  // placement beside the player must happen during activation.
  void Release() { dog->node->SetActive(true); }
  float DistanceToPlayer() const { return glm::distance(dog->node->Position(), world.player->node->Position()); }
  bool Carried(const Collectibles* pickup) const {
    const auto& stack = world.player->cornTransforms;
    return std::find(stack.begin(), stack.end(), Ref<Node>(pickup->node)) != stack.end();
  }
};

TEST_F(DogScriptTest, ComesOutFiveUnitsBesideThePlayer) {
  world.player->node->SetPosition({1.0f, 0.0f, 2.0f});
  Release();
  // The offset is along x only: 1 + 5 = 6, with y and z taken from the player.
  EXPECT_EQ(dog->node->Position(), glm::vec3(6.0f, 0.0f, 2.0f));
  EXPECT_EQ(dog->mainPlayer.Get(), world.player);
}

TEST_F(DogScriptTest, FollowsThePlayerAndWaitsWithinSixUnits) {
  Release();
  world.Run(0.5f);
  EXPECT_EQ(dog->target.Get(), world.player->node);
  EXPECT_EQ(dog->node->Position(), glm::vec3(5.0f, 0.0f, 0.0f)) << "already within 6";
  EXPECT_EQ(swing->rotAxis, glm::vec3(-5.0f, 0.0f, 0.0f));
  world.player->node->SetPosition({-10.0f, 0.0f, 0.0f});
  world.Run(3.0f);
  // The player is now 15 away, so the dog must cover more than 9 units in 3 seconds. The lower
  // bound shows that it stops once within 6 instead of running up to the player.
  EXPECT_LT(DistanceToPlayer(), 6.0f);
  EXPECT_GT(DistanceToPlayer(), 5.0f);
  EXPECT_NEAR(dog->node->Position().y, 0.0f, 1e-4f) << "the dog turns by yaw only";
}

TEST_F(DogScriptTest, FetchesANoticedPickupIntoThePlayersStack) {
  // The dog comes out at x = 5, so this pickup is 4 across and 3 along, 5 units away and inside
  // the sensing radius of 8.
  Collectibles* pickup = LoosePickup({9.0f, 0.0f, 3.0f}, 2);
  Release();
  world.Run(0.1f);
  ASSERT_EQ(dog->corns.size(), 1u);
  EXPECT_EQ(dog->target.Get(), pickup->node);
  // The model swings with -50 during a chase, against -5 while the dog keeps to the player.
  EXPECT_EQ(swing->rotAxis, glm::vec3(-50.0f, 0.0f, 0.0f));
  // Stops in the very frame the pickup is done, so the burst is checked while it should still
  // play; 120 frames (2 s) bound the wait.
  for (int i = 0; i < 120 && !pickup->done; ++i) world.Frame();
  EXPECT_TRUE(dog->eatParticle->IsPlaying());
  EXPECT_TRUE(pickup->done);
  EXPECT_TRUE(Carried(pickup));
  EXPECT_EQ(GameMaster::collectdCorns[2], 1);
  EXPECT_TRUE(dog->corns.empty());
  world.Run(0.1f);
  EXPECT_EQ(dog->target.Get(), world.player->node) << "back to the player";
}

TEST_F(DogScriptTest, DropsAPickupThePlayerCollectedAndChasesTheNext) {
  // Both pickups lie about 7.2 units from the dog (4 across, 6 along), so both are noticed and
  // neither is nearer.
  Collectibles* first = LoosePickup({9.0f, 0.0f, 6.0f});
  Collectibles* second = LoosePickup({9.0f, 0.0f, -6.0f});
  Release();
  world.Run(0.05f);
  ASSERT_EQ(dog->corns.size(), 2u);
  world.player->CollectCorn(first, true);
  world.Frame();
  EXPECT_EQ(dog->target.Get(), second->node);
  world.Run(2.0f);
  EXPECT_TRUE(Carried(second));
  EXPECT_EQ(GameMaster::collectdCorns[1], 2) << "the player's own one and the dog's";
}

TEST_F(DogScriptTest, NeverTakesAPickupThatIsAlreadyDone) {
  Collectibles* pickup = LoosePickup({9.0f, 0.0f, 0.0f});
  // Marked before the release, so the sensing volume never meets it as a free pickup, although it
  // lies only 4 units from the dog.
  pickup->done = true;
  Release();
  world.Run(2.0f);
  EXPECT_TRUE(dog->corns.empty());
  EXPECT_FALSE(Carried(pickup));
  EXPECT_EQ(dog->target.Get(), world.player->node);
}

TEST_F(DogScriptTest, GivesUpAPickupWhenFartherThanEighteenFromThePlayer) {
  Collectibles* pickup = LoosePickup({12.0f, 0.0f, 0.0f});
  Release();
  world.Run(0.05f);
  ASSERT_FALSE(dog->corns.empty());
  // The pickup was 7 units from the dog and 12 from the player; now the dog is about 25 from the
  // player and the pickup 32, both beyond 18.
  world.player->node->SetPosition({-20.0f, 0.0f, 0.0f});
  world.Frame();
  EXPECT_TRUE(dog->corns.empty());
  world.Frame();
  EXPECT_EQ(dog->target.Get(), world.player->node);
  EXPECT_FALSE(pickup->done);
}

TEST_F(DogScriptTest, ARemovedPickupIsDroppedWhileTheTargetStays) {
  Collectibles* pickup = LoosePickup({9.0f, 0.0f, 0.0f});
  Release();
  world.Run(0.05f);
  ASSERT_EQ(dog->target.Get(), pickup->node);
  Destroy(pickup->node);
  world.Frame();  // the removal happens at the frame's end
  world.Frame();
  EXPECT_TRUE(dog->corns.empty());
  world.Frame();
  EXPECT_EQ(dog->target.Get(), world.player->node);
}

TEST_F(DogScriptTest, KeepsItsListWhileInactive) {
  Collectibles* pickup = LoosePickup({9.0f, 0.0f, 0.0f});
  Release();
  world.Run(0.05f);
  dog->node->SetActive(false);
  EXPECT_EQ(dog->corns.size(), 1u);
  // Changed while the dog is off and no frame runs, so the stale entry can only be dropped after
  // the second Release.
  pickup->done = true;
  Release();
  world.Frame();
  EXPECT_TRUE(dog->corns.empty()) << "the collected one is dropped when it runs again";
  world.Frame();
  EXPECT_EQ(dog->target.Get(), world.player->node);
}

TEST_F(DogScriptTest, ChasesTheOldestNoticedPickupFirst) {
  Release();
  world.Frame();
  Collectibles* older = LoosePickup({9.0f, 0.0f, 6.0f});
  // A frame between the two pickups fixes the order of noticing: the older is about 7.2 units
  // away, the newer about 2.
  world.Frame();
  Collectibles* newer = LoosePickup({7.0f, 0.0f, 0.0f});
  world.Run(0.05f);
  ASSERT_EQ(dog->corns.size(), 2u);
  EXPECT_EQ(dog->corns.front().Get(), older->node);
  EXPECT_EQ(dog->target.Get(), older->node) << "the oldest, though the newer one is nearer";
  (void)newer;
}

TEST_F(DogScriptTest, APickupThatLeavesTheSensingVolumeIsForgotten) {
  Collectibles* pickup = LoosePickup({9.0f, 0.0f, 3.0f});
  Release();
  world.Run(0.05f);
  ASSERT_EQ(dog->corns.size(), 1u);
  // Far outside the sensing radius of 8, yet neither done nor destroyed, so neither of those can
  // be what empties the list.
  pickup->node->SetPosition({60.0f, 0.0f, 0.0f});
  world.Run(0.05f);
  EXPECT_TRUE(dog->corns.empty());
  world.Frame();
  EXPECT_EQ(dog->target.Get(), world.player->node);
}

}  // namespace

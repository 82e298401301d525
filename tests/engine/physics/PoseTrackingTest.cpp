#include <gtest/gtest.h>

#include <string>

#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physics_test;

namespace {

// A floor twelve levels below the root, as buildings on bought land nest their fields: a step
// looks at it only when a node of its chain moves, and a crate resting on it falls asleep.
TEST(PoseTrackingTest, DeepColliderIsPlacedAgainOnlyWhenItsChainMoves) {
  Engine engine;
  PhysicsWorld& world = *PhysicsWorld::Get();
  Node* root = engine.CreateNode("Level0");
  Node* parent = root;
  for (int level = 1; level < 12; ++level) parent = engine.CreateNode("Level" + std::to_string(level), parent);
  Node* floor = Box(engine, "Floor", {0, -0.5f, 0}, {10, 1, 10}, false, parent);
  Body(Box(engine, "Crate", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f}), false);
  Steps(engine, 150);
  ASSERT_EQ(world.AwakeBodyCount(), 0) << "the crate never came to rest on the deep floor";

  engine.Frame(step);
  EXPECT_EQ(world.ReplacedInLastStep(), 0) << "an idle step placed something again";

  root->SetLocalPosition({40, 0, 0});
  engine.Frame(step);
  EXPECT_EQ(world.ReplacedInLastStep(), 1);
  ASSERT_EQ(world.OverlapSphere({40, -0.5f, 0}, 0.1f).size(), 1u);
  EXPECT_EQ(world.OverlapSphere({40, -0.5f, 0}, 0.1f)[0]->node, floor);

  parent->SetLocalPosition({0, 0, 0});  // unchanged value: nothing moved
  engine.Frame(step);
  EXPECT_EQ(world.ReplacedInLastStep(), 0);
}

}  // namespace

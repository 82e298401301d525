/*
 * Checks the questions a caller can put to the physics world, and that its record of colliders
 * stays true to the scene. Overlap and ray queries run against small hand-placed scenes. Further
 * tests move, re-parent or switch off colliders, then use queries, attached bodies or the contact
 * log to see that the world noticed. The last test loads a scene from JSON and checks the field
 * values, the world's counts and the clones made from a template.
 */
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/scenefile/SceneLoader.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physics_test;

namespace {

class QueriesTest : public ::testing::Test {
 protected:
  // The log is static and may still hold entries from an earlier test.
  void SetUp() override { ContactLog::entries.clear(); }
  Engine engine;
  // Declared after engine, since members are initialised in order and the world is asked for once
  // the engine exists.
  PhysicsWorld& world = *PhysicsWorld::Get();
};

// Keeps the order of the result, so comparing names also checks the order.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> names;
  for (Collider* c : colliders) names.push_back(c->node->name);
  return names;
}

TEST_F(QueriesTest, OverlapSphereFindsTouchingCollidersInCreationOrder) {
  Box(engine, "Far", {10, 0, 0}, {1, 1, 1});
  Sphere(engine, "Ball", {1.4f, 0, 0}, 0.5f);
  Box(engine, "Zone", {0, 0, 0}, {2, 2, 2}, true);
  Box(engine, "Crate", {-1.2f, 0, 0}, {1, 1, 1});
  // Ball reaches in to 1.4 - 0.5 = 0.9 and Crate to 0.7, both within the radius of 1, while Far is
  // outside. Zone is nearest to the centre yet comes second, so the order is not by distance.
  EXPECT_EQ(Names(world.OverlapSphere({0, 0, 0}, 1.0f)), (std::vector<std::string>{"Ball", "Zone", "Crate"}));
  // The last argument leaves out triggers, which drops Zone.
  EXPECT_EQ(Names(world.OverlapSphere({0, 0, 0}, 1.0f, false)), (std::vector<std::string>{"Ball", "Crate"}));
  EXPECT_EQ(Names(world.OverlapBox({10, 0, 0}, {0.1f, 0.1f, 0.1f})), (std::vector<std::string>{"Far"}));
}

TEST_F(QueriesTest, RaycastReturnsTheNearestSolidHit) {
  Box(engine, "Zone", {3, 0, 0}, {1, 1, 1}, true);
  // Created before Front, so taking the first hit in creation order would give the wrong answer.
  Box(engine, "Back", {20, 0, 0}, {1, 4, 4});
  Box(engine, "Front", {8, 0, 0}, {1, 4, 4});
  // The direction has length 2, yet the distance below is 8 - 0.5 = 7.5 in world units, so its
  // length must not scale the result. Zone is nearer but, being a trigger, is passed over by
  // default.
  const auto hit = world.Raycast({0, 0, 0}, {2, 0, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->node->name, "Front");
  EXPECT_NEAR(hit->distance, 7.5f, 1e-4f);
  EXPECT_EQ(hit->normal, glm::vec3(-1, 0, 0));
  EXPECT_EQ(world.Raycast({0, 0, 0}, {1, 0, 0}, 100, true)->collider->node->name, "Zone");
  // Front's face is at 7.5, beyond this limit of 7.
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, 7.0f).has_value());
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {-1, 0, 0}).has_value());
}

TEST_F(QueriesTest, RaycastStraightDownFindsTheGround) {
  Ground(engine);
  const auto hit = world.Raycast({3, 50, -2}, {0, -1, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
  EXPECT_TRUE(hit->collider->node->CompareTag("ground"));
}

// A static trigger at rest is not looked at by the step; every way of moving or re-shaping it
// must still re-place it. The zone (a unit box) sits under Top/Middle at the origin.
struct RestingMoveCase {
  const char* name;
  std::function<void(Node& top, Node& middle, Node& zone, Node& elsewhere)> change;
  // A point the zone must cover after the change; the origin must then be empty.
  glm::vec3 nowInside;
};

class RestingColliderTest : public QueriesTest, public ::testing::WithParamInterface<RestingMoveCase> {};

TEST_P(RestingColliderTest, ChangedRestingColliderIsPlacedAgainAtTheNextStep) {
  Node* top = engine.CreateNode("Top");
  Node* middle = engine.CreateNode("Middle", top);
  Node* zone = Box(engine, "Zone", {0, 0, 0}, {1, 1, 1}, true, middle);
  Node* elsewhere = engine.CreateNode("Elsewhere");
  elsewhere->SetLocalPosition({0, 0, 20});
  // Lets the zone come to rest first, so that the change has to wake it.
  Steps(engine, 3);
  ASSERT_EQ(world.OverlapSphere({0, 0, 0}, 0.1f).size(), 1u);
  GetParam().change(*top, *middle, *zone, *elsewhere);
  // A single step must be enough to place it again.
  engine.Frame(step);
  EXPECT_TRUE(world.OverlapSphere({0, 0, 0}, 0.1f).empty());
  EXPECT_EQ(Names(world.OverlapSphere(GetParam().nowInside, 0.1f)), (std::vector<std::string>{"Zone"}));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, RestingColliderTest,
    ::testing::Values(
        RestingMoveCase{"GrandparentMoved", [](Node& t, Node&, Node&, Node&) { t.SetLocalPosition({5, 0, 0}); }, {5, 0, 0}},
        RestingMoveCase{"ParentTurned",
                        [](Node&, Node& m, Node& z, Node&) {
                          z.SetLocalPosition({0, 0, 3});
                          // A quarter turn about y carries +z to +x, so the zone's offset (0, 0,
                          // 3) ends at (3, 0, 0).
                          m.SetLocalEulerAngles({0, 90, 0});
                        },
                        {3, 0, 0}},
        RestingMoveCase{"ReParentedUnderAMovedNode",
                        [](Node&, Node& m, Node&, Node& e) { m.SetParent(&e, false); }, {0, 0, 20}},
        RestingMoveCase{"MovedAfterReParenting",
                        [](Node& t, Node& m, Node&, Node& e) {
                          // With false the local position is kept, so the zone jumps to Elsewhere
                          // instead of staying at the origin.
                          m.SetParent(&e, false);
                          t.SetLocalPosition({5, 0, 0});  // the old parent no longer carries it
                          e.SetLocalPosition({0, 0, 30});
                        },
                        {0, 0, 30}},
        RestingMoveCase{"CenterSet", [](Node&, Node&, Node& z, Node&) { z.GetComponent<BoxCollider>()->SetCenter({0, 4, 0}); },
                        {0, 4, 0}},
        RestingMoveCase{"ResizedAndShifted",
                        [](Node&, Node&, Node& z, Node&) {
                          // Both changes come before the same step, which must place the collider
                          // with the two of them together.
                          z.GetComponent<BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
                          z.SetLocalPosition({0, 0, -2});
                        },
                        {0, 0, -2}}),
    [](const auto& info) { return std::string(info.param.name); });

// The collider has no body of its own, so its attached body depends on its ancestors. Each change
// of parent is followed by a frame before the answer is checked.
TEST_F(QueriesTest, ColliderReParentedUnderABodyMovesWithIt) {
  Node* loose = Box(engine, "Loose", {0, 0, 0}, {0.3f, 0.3f, 0.3f}, true);
  Node* cart = engine.CreateNode("Cart");
  Rigidbody* cartBody = Body(cart, true);
  engine.Frame(step);
  EXPECT_EQ(loose->GetComponent<Collider>()->AttachedRigidbody(), nullptr);
  loose->SetParent(cart);
  engine.Frame(step);
  EXPECT_EQ(loose->GetComponent<Collider>()->AttachedRigidbody(), cartBody);
  loose->SetParent(nullptr);
  engine.Frame(step);
  EXPECT_EQ(loose->GetComponent<Collider>()->AttachedRigidbody(), nullptr);
}

// The log sits on Player, which holds the body, while the overlapping collider belongs to its
// child Reach.
TEST_F(QueriesTest, ChildColliderSwitchedOffTellsItsBodysNode) {
  Node* player = engine.CreateNode("Player");
  Body(player, true);
  Log(player, "player");
  Node* reach = Box(engine, "Reach", {0, 0, 0}, {2, 2, 2}, true, player);
  Box(engine, "Storage", {0, 0, 0}, {4, 4, 4}, true);
  Steps(engine, 2);
  // Drops the Enter and Stay entries of the first two steps.
  ContactLog::Take();
  // No frame runs before the log is read, so the exit must be delivered within this call.
  reach->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(ContactLog::Take(), (std::vector<std::string>{"player:Exit:Storage"}));
}

TEST_F(QueriesTest, SceneFileSetsTheFieldsAndClonesRegisterOnTheirOwn) {
  const auto scene = nlohmann::json::parse(R"({
    "templates": [{"name": "Pickup", "tag": "collectible", "components": [
      {"type": "BoxCollider", "size": [0.3, 0.3, 0.3], "center": [0, 0.1, 0]},
      {"type": "Rigidbody", "mass": 2, "drag": 0.5, "useGravity": false, "constraints": 2, "velocity": [1, 0, 0]}]}],
    "nodes": [{"name": "Zone", "components": [
      {"type": "SphereCollider", "radius": 3, "isTrigger": true, "friction": 0.2}]}]
  })");
  // LoadJson returns an empty optional on success, so a failure shows its error here before the
  // nodes are used.
  ASSERT_EQ(SceneLoader::LoadJson(scene, "physics.json"), std::nullopt);
  auto* zone = FindNode("Zone")->GetComponent<SphereCollider>();
  EXPECT_EQ(zone->Radius(), 3.0f);
  EXPECT_TRUE(zone->IsTrigger());
  EXPECT_EQ(zone->friction, 0.2f);
  EXPECT_EQ(world.ColliderCount(), 1) << "templates take no part";

  Node* a = Instantiate(engine.FindTemplate("Pickup"));
  Node* b = Instantiate(engine.FindTemplate("Pickup"));
  auto* rb = a->GetComponent<Rigidbody>();
  EXPECT_EQ(rb->mass, 2.0f);
  EXPECT_EQ(rb->drag, 0.5f);
  EXPECT_FALSE(rb->useGravity);
  // The number 2 in the JSON must arrive as this flag.
  EXPECT_EQ(rb->constraints, RigidbodyConstraints::freezePositionY);
  EXPECT_EQ(a->GetComponent<BoxCollider>()->Center(), glm::vec3(0, 0.1f, 0));
  // The zone's collider plus one for each clone; the zone has no body, so the body count is 2.
  EXPECT_EQ(world.ColliderCount(), 3);
  EXPECT_EQ(world.BodyCount(), 2);
  // Moves the second clone away so that the two dynamic boxes do not start the step inside each
  // other.
  b->SetLocalPosition({5, 0, 0});
  engine.Frame(step);
  EXPECT_GT(a->Position().x, 0.0f) << "the clone moves with its own velocity";
  EXPECT_EQ(a->GetComponent<Collider>()->AttachedRigidbody(), rb);
  // Each clone must attach to its own body, not to the other clone's or the template's.
  EXPECT_EQ(b->GetComponent<Collider>()->AttachedRigidbody(), b->GetComponent<Rigidbody>());
}

}  // namespace

/*
 * Runs small scenes through the whole engine and checks where bodies end up, which contacts they
 * report and when they sleep. The scenes are built with the helpers of the physics test kit and
 * advanced by Steps or engine.Frame(step), a step being 0.02 s, so 50 steps make a second.
 * Contacts gather in the shared ContactLog, which Take returns and empties; a test that cares
 * about a later phase takes the earlier entries first. Expected positions mostly follow from box
 * sizes: two faces meet when the centres are half of both sizes apart.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physics_test;

namespace {

// The contact log is static and outlives a test, so it is cleared before each one. The engine is a
// member, so GoogleTest's new fixture object per test also brings a new world.
class BodyMotionTest : public ::testing::Test {
 protected:
  void SetUp() override { ContactLog::entries.clear(); }
  Engine engine;
};

// The name becomes part of the test's name, so it must be unique in the list and made of
// characters GoogleTest accepts there. The height is that of the centre, not of the underside.
struct DropCase {
  const char* name;
  float height;
  float groundThickness;
  bool sphere;
};

class DropTest : public BodyMotionTest, public ::testing::WithParamInterface<DropCase> {};

// The pickup of the game scenes: a small box with a body, falling onto the ground.
TEST_P(DropTest, PickupLandsOnceAndStaysOnTheGround) {
  const DropCase& c = GetParam();
  Ground(engine, c.groundThickness);
  // The ball's radius equals half the box's side, so both shapes rest with their centre at 0.15
  // and share the expectations below.
  Node* pickup = c.sphere ? Sphere(engine, "Pickup", {0, c.height, 0}, 0.15f)
                          : Box(engine, "Pickup", {0, c.height, 0}, {0.3f, 0.3f, 0.3f});
  Rigidbody* rb = Body(pickup, false);
  Log(pickup, "pickup");

  Steps(engine, 150);  // 3 s: long enough to land from the heights here
  const auto log = ContactLog::Take();
  // Exactly one entry: a bounce that landed a second time would add another and fail here.
  EXPECT_EQ(log, (std::vector<std::string>{"pickup:Collision:Ground"}));
  EXPECT_TRUE(ContactLog::lastCollision.collider->node->CompareTag("ground"));
  EXPECT_NEAR(ContactLog::lastCollision.normal.y, 1.0f, 1e-4f);
  // Free fall over h metres ends at sqrt(2gh). From 2 m the centre falls 1.85 m and arrives at
  // about 6.0 m/s, so at least 4.8 m/s must be reported. The value has to be taken before the
  // contact stops the body.
  EXPECT_GT(ContactLog::lastCollision.relativeVelocity.y, 0.8f * std::sqrt(2.0f * 9.81f * (c.height - 0.15f)));

  float lowest = 1e9f, highest = -1e9f;
  // Steps one frame at a time so that each resting position is sampled; a look at the end alone
  // would miss jitter in between.
  for (int i = 0; i < 350; ++i) {  // 7 more seconds
    engine.Frame(step);
    lowest = std::min(lowest, pickup->Position().y);
    highest = std::max(highest, pickup->Position().y);
  }
  EXPECT_NEAR(lowest, 0.15f, 1e-3f) << "resting on the top face, not sunk into it";
  EXPECT_LT(highest - lowest, 1e-5f) << "no jitter";
  EXPECT_NEAR(pickup->Position().x, 0.0f, 1e-6f);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_TRUE(ContactLog::Take().empty());
}

// From 40 m the pickup arrives at about 28 m/s, or 0.56 m a step. That is more than the 0.1 m
// floor and the 0.3 m pickup together, so a test at the end positions alone could step right over
// the floor.
INSTANTIATE_TEST_SUITE_P(Heights, DropTest,
                         ::testing::Values(DropCase{"FromPlantHeight", 2.0f, 1.0f, false},
                                           DropCase{"FromHighUpOntoAThinFloor", 40.0f, 0.1f, false},
                                           DropCase{"SphereFromHighUp", 40.0f, 0.1f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The overlap is 0.2 m along x (0.5 + 0.5 - 0.8) but 2.5 m along y and z, so the short way out is
// +x, to 1.0. Gravity is off, which lets y be checked tightly.
TEST_F(BodyMotionTest, DynamicBodyIsPushedOutOfASolidBoxTheShortWay) {
  Box(engine, "Wall", {0, 0, 0}, {1, 4, 4});
  Node* body = Box(engine, "Body", {0.8f, 0, 0}, {1, 1, 1});
  Body(body, false, false);
  engine.Frame(step);
  EXPECT_NEAR(body->Position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(body->Position().y, 0.0f, 1e-6f);
}

// Game code walks the body into a wall by moving its node each step; the wall holds it.
class Walker : public Component {
  PEL_COMPONENT(Walker, Component)
  void FixedUpdate() override { node->SetPosition(node->Position() + glm::vec3(0.24f, 0, 0)); }
};

// The walker would cover 24 m in 100 steps. The wall's near face is at 4.5 and the player's half
// width is 0.5, so it must be held at 4.0 although its node is pushed forward again in each step.
TEST_F(BodyMotionTest, BodyMovedByGameCodeStopsAtAWall) {
  Ground(engine);
  Box(engine, "Wall", {5, 1, 0}, {1, 2, 10});
  Node* player = Box(engine, "Player", {0, 0.5f, 0}, {1, 1, 1});
  Body(player, false)->constraints = RigidbodyConstraints::none;
  player->AddComponent<Walker>();
  Steps(engine, 100);
  EXPECT_NEAR(player->Position().x, 4.0f, 1e-3f);
  EXPECT_NEAR(player->Position().y, 0.5f, 1e-3f);
}

// Bodies step oldest first. One that game code moved since the last step (a pickup placed
// where it was knocked off, say) must be met where it now is by the older ones stepping before
// it, not where the step before left it.
TEST_F(BodyMotionTest, BodyPlacedInTheWayByGameCodeStopsAnOlderOneInTheNextStep) {
  Node* mover = Box(engine, "Mover", {0, 0, 0}, {1, 1, 1});
  Rigidbody* rb = Body(mover, false, false);
  Node* placed = Box(engine, "Placed", {20, 0, 0}, {1, 1, 1});
  Body(placed, false, false);
  Steps(engine, 1);
  rb->velocity = {50, 0, 0};  // a metre a step
  // Moved after a step has been run, so the place known from that step (x = 20) is out of date
  // when the mover sets off. The gap between the faces is now 0.5 m, half of the mover's metre.
  placed->SetPosition({1.5f, 0, 0});
  Steps(engine, 1);
  // Unhindered it would end at x = 1, half inside; the two share the push instead.
  EXPECT_LT(mover->Position().x, 0.75f);
  EXPECT_GT(placed->Position().x, 1.55f);
  EXPECT_GE(placed->Position().x - mover->Position().x, 1.0f - 1e-3f);
}

// A collider that game code moves from one moving body to another belongs to the new one from
// the next step: here it sticks out in front of the pusher and meets the wall first.
TEST_F(BodyMotionTest, ColliderPutUnderAnotherMovingBodyMovesAsPartOfIt) {
  Box(engine, "Wall", {5, 0, 0}, {1, 4, 4});
  Node* holder = Box(engine, "Holder", {0, 10, 0}, {1, 1, 1});
  // The speed makes the holder a moving body, and the step below runs while the bumper still
  // belongs to it.
  Body(holder, false, false)->velocity = {0, 0, 1};
  Node* bumper = Box(engine, "Bumper", {0, 0, 0}, {1, 1, 1}, false, holder);
  Node* pusher = Box(engine, "Pusher", {0, 0, 0}, {1, 1, 1});
  Rigidbody* rb = Body(pusher, false, false);
  Steps(engine, 1);
  bumper->SetParent(pusher, false);
  bumper->SetLocalPosition({2, 0, 0});
  for (int i = 0; i < 60; ++i) {
    // Set again before each step to keep the pusher pressing, whatever the contact did to its
    // velocity. Six metres of travel are on offer, so without the bumper it would get as far as x
    // = 4; with it, the front face is 2.5 m ahead and meets the wall's face at 4.5 when the pusher
    // is at 2.
    rb->velocity = {5, 0, 0};
    Steps(engine, 1);
  }
  EXPECT_NEAR(pusher->Position().x, 2.0f, 0.05f);  // the bumper's face at the wall's
  EXPECT_NEAR(bumper->Position().x, 4.0f, 0.05f);
}

TEST_F(BodyMotionTest, KinematicBodyMovesByVelocityAndMovePosition) {
  Node* n = Box(engine, "Cart", {0, 0, 0}, {1, 1, 1});
  Rigidbody* rb = Body(n, true);
  rb->velocity = {3, 0, 0};
  Steps(engine, 10);
  EXPECT_NEAR(n->Position().x, 0.6f, 1e-4f);
  EXPECT_NEAR(n->Position().y, 0.0f, 1e-6f) << "no gravity on kinematic bodies";
  // Cleared so that the next step's move comes from MovePosition alone and the target can be
  // compared exactly.
  rb->velocity = glm::vec3(0.0f);
  rb->MovePosition({7, 1, 2});
  EXPECT_NEAR(n->Position().x, 0.6f, 1e-4f) << "taken at the next step";
  engine.Frame(step);
  EXPECT_EQ(n->Position(), glm::vec3(7, 1, 2));
}

TEST_F(BodyMotionTest, KinematicBodyPushesADynamicOneAside) {
  Ground(engine);
  Node* crate = Box(engine, "Crate", {0, 0.5f, 0}, {1, 1, 1});
  Body(crate, false);
  Steps(engine, 60);  // settles and sleeps
  Node* pusher = Box(engine, "Pusher", {-3, 0.5f, 0}, {1, 1, 1});
  Body(pusher, true)->velocity = {2, 0, 0};
  Steps(engine, 100);  // the pusher ends at x = 1
  // With the pusher's centre at 1 its front face is at 1.5, which puts the crate's centre at 2;
  // the limit of 1.95 allows a little overlap. The crate was asleep, so the touch also has to wake
  // it.
  EXPECT_GT(crate->Position().x, 1.95f);
  EXPECT_NEAR(crate->Position().y, 0.5f, 1e-2f);
}

// The lower box's top is at 1, so the upper centre settles at 1.5. The offset of 0.2 m has to
// survive the landing: neither box may slide the other away.
TEST_F(BodyMotionTest, BoxDroppedOnARestingBoxRestsOnTop) {
  Ground(engine);
  Node* lower = Box(engine, "Lower", {0, 0.5f, 0}, {1, 1, 1});
  Body(lower, false);
  Node* upper = Box(engine, "Upper", {0.2f, 3, 0}, {1, 1, 1});
  Body(upper, false);
  Steps(engine, 200);
  EXPECT_NEAR(lower->Position().y, 0.5f, 2e-2f);
  EXPECT_NEAR(upper->Position().y, 1.5f, 2e-2f);
  EXPECT_NEAR(upper->Position().x, 0.2f, 1e-2f);
}

TEST_F(BodyMotionTest, SleepingBodyWakesWhenItsVelocityIsSetOrItsFloorGoes) {
  Node* ground = Ground(engine);
  Node* box = Box(engine, "Box", {0, 0.5f, 0}, {1, 1, 1});
  Rigidbody* rb = Body(box, false);
  Steps(engine, 60);
  ASSERT_TRUE(rb->IsSleeping());
  rb->velocity = {1, 0, 0};
  // A single frame, so that assigning the velocity has to wake the body by itself, in time for
  // this very step.
  engine.Frame(step);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_GT(box->Position().x, 0.0f);
  Steps(engine, 100);
  ASSERT_TRUE(rb->IsSleeping()) << "friction stops it again";
  // Nothing touches the sleeping box here; losing its support has to wake it. In the 0.6 s that
  // follow it can fall about 1.8 m, well past y = 0.
  ground->SetActive(false);
  Steps(engine, 30);
  EXPECT_LT(box->Position().y, 0.0f);
}

TEST_F(BodyMotionTest, DragBringsASlidingBodyToRest) {
  Node* n = Box(engine, "Worker", {0, 0, 0}, {1, 1, 1});
  Rigidbody* rb = Body(n, false, false);
  rb->drag = 5.0f;
  rb->velocity = {4, 0, 0};
  // Four seconds at drag 5 shrink the speed by about e^-20, so nothing measurable is left. The
  // tolerance on the distance covers the difference between drag applied in steps and a smooth
  // decay.
  Steps(engine, 200);
  EXPECT_LT(glm::length(rb->velocity), 1e-3f);
  EXPECT_NEAR(n->Position().x, 4.0f / 5.0f, 0.1f) << "drag d stops a body after about v / d";
}

TEST_F(BodyMotionTest, VelocityThatIsNotANumberIsDroppedWithAWarning) {
  LogCapture capture;
  Node* n = Box(engine, "Broken", {0, 0, 0}, {1, 1, 1});
  Rigidbody* rb = Body(n, false, false);
  rb->velocity = {std::nanf(""), 0, 0};
  engine.Frame(step);
  // NaN compares unequal to everything, so equality with zero proves that the value was replaced
  // and did not spread into the position.
  EXPECT_EQ(rb->velocity, glm::vec3(0.0f));
  EXPECT_EQ(n->Position(), glm::vec3(0.0f));
  EXPECT_EQ(capture.Count("Rigidbody on 'Broken': velocity is not a finite number"), 1);
}

// The body has gravity on, so y would drop without the constraint. It is compared exactly because
// a frozen axis must not drift at all, while x still covers 1 m/s × 0.2 s.
TEST_F(BodyMotionTest, FrozenAxisDoesNotMove) {
  Node* n = Box(engine, "Hover", {0, 2, 0}, {1, 1, 1});
  Rigidbody* rb = Body(n, false);
  rb->constraints = RigidbodyConstraints::freezePositionY;
  rb->velocity = {1, 0, 0};
  Steps(engine, 10);
  EXPECT_EQ(n->Position().y, 2.0f);
  EXPECT_NEAR(n->Position().x, 0.2f, 1e-4f);
}

// The two modes differ in whether the step's length counts: 50 as an impulse would give 25 m/s,
// not 0.5.
TEST_F(BodyMotionTest, ImpulseChangesVelocityByItsSizeOverTheMass) {
  Node* n = Box(engine, "Head", {0, 0, 0}, {1, 1, 1});
  Rigidbody* rb = Body(n, false, false);
  rb->mass = 2.0f;
  rb->AddForce({50, 0, 0});                         // a force over one step: 50 / 2 × 0.02
  rb->AddForce({0, 0, 4}, ForceMode::impulse);      // 4 / 2 at once
  engine.Frame(step);
  EXPECT_NEAR(rb->velocity.x, 0.5f, 1e-5f);
  EXPECT_NEAR(rb->velocity.z, 2.0f, 1e-5f);
}

// A ragdoll bone: kinematic under an animated parent with its collider off, then let go.
TEST_F(BodyMotionTest, KinematicBoneLetGoFallsWithTheForceItWasGiven) {
  Ground(engine);
  Node* character = engine.CreateNode("Character");
  character->SetLocalPosition({0, 1, 0});
  Node* head = Box(engine, "Head", {0, 1, 0}, {0.3f, 0.3f, 0.3f}, false, character);
  auto* collider = head->GetComponent<BoxCollider>();
  collider->SetEnabled(false);
  Rigidbody* bone = Body(head, true);
  character->SetLocalPosition({2.0f, character->LocalPosition().y, character->LocalPosition().z});  // the animation carries the kinematic bone along
  Steps(engine, 5);
  // The bone's world position is the parent's (2, 1, 0) plus its own (0, 1, 0). Exact equality
  // shows that the body neither falls nor pulls the node back to where it was before the parent
  // moved.
  EXPECT_EQ(head->Position(), glm::vec3(2, 2, 0));

  collider->SetEnabled(true);
  // Released before the force is added, so that the force meets a dynamic body and turns into
  // velocity in the next step.
  bone->isKinematic = false;
  bone->AddForce({50, 0, 0});  // over one step: 50 × 0.02 / 1
  engine.Frame(step);
  EXPECT_NEAR(bone->velocity.x, 1.0f, 1e-4f);
  Steps(engine, 150);
  EXPECT_NEAR(head->Position().y, 0.15f, 1e-3f) << "fallen to the ground";
  EXPECT_GT(head->Position().x, 2.0f);
}

TEST_F(BodyMotionTest, RemovedBodyLeavesItsColliderStaticWhereItWas) {
  Box(engine, "Zone", {0, 0, 0}, {20, 20, 20}, true);
  Node* pickup = Box(engine, "Pickup", {0, 5, 0}, {0.3f, 0.3f, 0.3f});
  Rigidbody* rb = Body(pickup, false);
  Log(pickup, "pickup");
  Steps(engine, 10);
  Destroy(rb);
  engine.Frame(step);  // the body goes at the end of this frame
  // Read after the frame, since Destroy is deferred and the body still falls during that frame.
  // The Take that follows throws away what was logged while it was falling inside the zone.
  const glm::vec3 where = pickup->Position();
  ContactLog::Take();
  Steps(engine, 20);
  EXPECT_EQ(pickup->Position(), where);
  EXPECT_EQ(pickup->GetComponent<Collider>()->AttachedRigidbody(), nullptr);
  // Static against a static trigger: the overlap ends on the next step.
  EXPECT_EQ(ContactLog::Take(), (std::vector<std::string>{"pickup:Exit:Zone"}));
}

// A collider belongs to the nearest body at or above its node: the wheel's own first, then the
// cart's once that is gone. FlushDestroys carries out the removal without running a frame.
TEST_F(BodyMotionTest, ColliderOfARemovedBodyMovesWithTheNextBodyUp) {
  Node* cart = engine.CreateNode("Cart");
  Rigidbody* cartBody = Body(cart, true);
  cartBody->velocity = {1, 0, 0};
  Node* wheel = Box(engine, "Wheel", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, false, cart);
  Rigidbody* wheelBody = Body(wheel, true);
  EXPECT_EQ(wheel->GetComponent<Collider>()->AttachedRigidbody(), wheelBody);
  Destroy(wheelBody);
  engine.FlushDestroys();
  EXPECT_EQ(wheel->GetComponent<Collider>()->AttachedRigidbody(), cartBody);
}

// The game's pickup: lands, turns its collider into a trigger and drops its body.
class LandingPickup : public Component {
  PEL_COMPONENT(LandingPickup, Component)
  void OnCollisionEnter(Collision& c) override {
    if (!c.collider->node->CompareTag("ground")) return;
    // Both changes happen inside the contact callback, so the physics step has to cope with a
    // collider changing kind and a body being marked for removal while it reports contacts.
    node->GetComponent<BoxCollider>()->SetTrigger(true);
    Destroy(node->GetComponent<Rigidbody>());
  }
};

TEST_F(BodyMotionTest, LandedPickupBecomesAVolumeThePlayerWalksInto) {
  Ground(engine);
  Node* pickup = Box(engine, "Pickup", {0, 2, 0}, {0.3f, 0.3f, 0.3f});
  Body(pickup, false);
  pickup->AddComponent<LandingPickup>();
  Steps(engine, 60);
  const float landed = pickup->Position().y;
  EXPECT_NEAR(landed, 0.15f, 1e-2f);
  EXPECT_EQ(PhysicsWorld::Get()->BodyCount(), 0);

  Node* player = engine.CreateNode("Player");
  player->SetLocalPosition({-4, 0.5f, 0});
  // The body and the log sit on the player but the trigger on a child, so contacts of the child
  // have to reach the node of the body. In 100 steps the player goes from x = -4 to 4, and the
  // volumes overlap between about -0.65 and 0.65, which gives an Enter first and an Exit last.
  Body(player, true)->velocity = {4, 0, 0};
  Box(engine, "Reach", {0, 0, 0}, {1, 1, 1}, true, player);
  Log(player, "player");
  Steps(engine, 100);
  EXPECT_EQ(pickup->Position().y, landed);
  const auto log = ContactLog::Of(ContactLog::Take(), "player");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "Enter:Pickup");
  EXPECT_EQ(log.back(), "Exit:Pickup");
}

// Builds a world of its own and seeds the generator before the first draw, so the result depends
// on the seed alone. Positions are copied out in creation order because the nodes go with the
// engine on return.
std::vector<glm::vec3> DropPile(uint64_t seed) {
  Engine engine;
  Random::InitState(seed);
  Ground(engine);
  std::vector<Node*> boxes;
  for (int i = 0; i < 40; ++i) {
    // Braces fix the order of the three draws from left to right. In a call with parentheses the
    // order would be up to the compiler, and the same seed could give another pile.
    const glm::vec3 at{Random::Range(-1.0f, 1.0f), Random::Range(1.0f, 6.0f), Random::Range(-1.0f, 1.0f)};
    boxes.push_back(Box(engine, "Box", at, {0.3f, 0.3f, 0.3f}));
    Body(boxes.back(), false)->velocity = {Random::Range(-2.0f, 2.0f), 0, Random::Range(-2.0f, 2.0f)};
  }
  Steps(engine, 150);
  std::vector<glm::vec3> positions;
  for (Node* b : boxes) positions.push_back(b->Position());
  return positions;
}

// Positions are compared exactly, without a tolerance. Both runs share one process, so state left
// over from the first, or an order that depends on addresses, can show up as a difference.
TEST(PhysicsDeterminism, TwoIdenticalRunsEndInIdenticalPositions) {
  const auto first = DropPile(7);
  const auto second = DropPile(7);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, DropPile(8)) << "the check can tell different runs apart";
  for (const glm::vec3& p : first) EXPECT_GT(p.y, 0.0f) << "nothing fell through the floor";
}

}  // namespace

/*
 * Pins down when trigger and collision callbacks arrive, in what order and on which nodes. Most
 * tests place overlapping boxes, attach components that write to the static ContactLog, run fixed
 * steps and compare the whole log with an expected list, so an extra or misplaced callback fails
 * as surely as a missing one. Tables cover the ways an overlap can end and the pairings of static,
 * kinematic and dynamic colliders. Later tests deal with handlers that switch colliders off during
 * delivery, and with components that override a single callback.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physics_test;

namespace {

class TriggerEventsTest : public ::testing::Test {
 protected:
  // Entries outlive the engine of an earlier test, so they are cleared here.
  void SetUp() override { ContactLog::entries.clear(); }
  Engine engine;
};

// A kinematic box (half width 0.5) slides at 5 units/s through a trigger of half width 1:
// they overlap while |x| < 1.5.
TEST_F(TriggerEventsTest, EnterOnFirstStepStayOnEveryStepExitWhenApart) {
  Node* zone = Box(engine, "Zone", {0, 0, 0}, {2, 2, 2}, true);
  Log(zone, "zone");
  // The odd 0.05 keeps the mover off the exact boundary: it moves 5 * 0.02 = 0.1 a step and passes
  // from -1.55 at step 15 to -1.45 at step 16, so rounding cannot shift the entry.
  Node* mover = Box(engine, "Mover", {-3.05f, 0, 0}, {1, 1, 1});
  Body(mover, true)->velocity = {5, 0, 0};
  Log(mover, "mover");

  std::vector<std::string> zoneLog, expected;
  for (int k = 1; k <= 60; ++k) {
    engine.Frame(step);
    // The step number goes in front, so a callback that comes one step early or late makes the
    // lists differ.
    for (const auto& e : ContactLog::Of(ContactLog::Take(), "zone")) zoneLog.push_back(std::to_string(k) + ":" + e);
    // Worked out anew from k, so the expectation does not gather rounding errors. It is the
    // position after the step, which is the one the callbacks must reflect.
    const float x = -3.05f + 0.1f * float(k);
    const float before = x - 0.1f;
    const bool inside = std::abs(x) < 1.5f, wasInside = std::abs(before) < 1.5f;
    // The order of these three checks is part of the expectation: Enter comes before Stay in the
    // same step, and the step that exits has no Stay. Here that means Enter at 16, Stay from 16 to
    // 45 and Exit at 46.
    if (inside && !wasInside) expected.push_back(std::to_string(k) + ":Enter:Mover");
    if (inside) expected.push_back(std::to_string(k) + ":Stay:Mover");
    if (!inside && wasInside) expected.push_back(std::to_string(k) + ":Exit:Mover");
  }
  EXPECT_EQ(zoneLog, expected);
  // Guards the expectation itself, since two empty lists would also compare equal.
  EXPECT_EQ(std::count(expected.begin(), expected.end(), "16:Enter:Mover"), 1) << "the geometry puts the entry at step 16";
}

TEST_F(TriggerEventsTest, BothSidesHearEveryCallbackNamingTheOther) {
  Node* zone = Box(engine, "Zone", {0, 0, 0}, {2, 2, 2}, true);
  Log(zone, "zone");
  Node* body = Box(engine, "Body", {0, 0, 0}, {1, 1, 1});
  Body(body, true);
  Log(body, "body");
  Steps(engine, 2);
  // The first step gives Enter to both sides and then Stay to both; the second gives only Stay.
  // Within each callback the zone, created first, is told first.
  EXPECT_EQ(ContactLog::Take(), (std::vector<std::string>{"zone:Enter:Body", "body:Enter:Zone", "zone:Stay:Body",
                                                          "body:Stay:Zone", "zone:Stay:Body", "body:Stay:Zone"}));
}

struct EndCase {
  const char* name;
  // Runs between steps and receives the static zone, not the moving body.
  std::function<void(Node* zone)> end;
  bool zoneSideHearsExit;  // its own components are still active
};

class OverlapEndTest : public TriggerEventsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(OverlapEndTest, EndsWithOneExitAndNothingAfter) {
  Node* zone = Box(engine, "Zone", {0, 0, 0}, {2, 2, 2}, true);
  Log(zone, "zone");
  Node* body = Box(engine, "Body", {0, 0, 0}, {1, 1, 1});
  Body(body, true);
  Log(body, "body");
  Steps(engine, 3);
  // Drops the Enter and Stay entries, leaving the log to show only the ending and what follows.
  ContactLog::Take();

  GetParam().end(zone);
  engine.FlushDestroys();  // where a frame carries out the destroys asked for during it
  // Further steps would show a second Exit or a late Stay if the pair were still remembered.
  Steps(engine, 3);
  const auto log = ContactLog::Take();
  // Exit:Zone is expected even where the node is destroyed, so it has to be delivered while the
  // node's name can still be read.
  EXPECT_EQ(ContactLog::Of(log, "body"), (std::vector<std::string>{"Exit:Zone"}));
  const auto zoneSide = GetParam().zoneSideHearsExit ? std::vector<std::string>{"Exit:Body"} : std::vector<std::string>{};
  EXPECT_EQ(ContactLog::Of(log, "zone"), zoneSide);
  // The world must also have dropped its own record of the pair.
  EXPECT_EQ(PhysicsWorld::Get()->TriggerPairCount(), 0u);
}

// Disabling or destroying just the collider, or making it solid, leaves the zone's ContactLog
// active to hear the exit. Deactivating or destroying the node takes the log with it, so only the
// body hears.
INSTANTIATE_TEST_SUITE_P(
    Ways, OverlapEndTest,
    ::testing::Values(EndCase{"ColliderDisabled", [](Node* z) { z->GetComponent<BoxCollider>()->SetEnabled(false); }, true},
                      EndCase{"NodeDeactivated", [](Node* z) { z->SetActive(false); }, false},
                      EndCase{"NodeDestroyed", [](Node* z) { Destroy(z); }, false},
                      EndCase{"ColliderDestroyed", [](Node* z) { Destroy(z->GetComponent<BoxCollider>()); }, true},
                      EndCase{"TriggerSwitchedOff", [](Node* z) { z->GetComponent<BoxCollider>()->SetTrigger(false); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerEventsTest, ReenabledColliderEntersAgain) {
  Node* zone = Box(engine, "Zone", {0, 0, 0}, {2, 2, 2}, true);
  Node* body = Box(engine, "Body", {0, 0, 0}, {1, 1, 1});
  Body(body, true);
  Log(body, "body");
  Steps(engine, 2);
  auto* collider = zone->GetComponent<BoxCollider>();
  collider->SetEnabled(false);
  // Off and on again with no step between: the overlap must count as ended and begin anew, not
  // simply carry on with Stay.
  collider->SetEnabled(true);
  // Drops what was logged so far, including the exit caused by switching off.
  ContactLog::Take();
  engine.Frame(step);
  EXPECT_EQ(ContactLog::Take(), (std::vector<std::string>{"body:Enter:Zone", "body:Stay:Zone"}));
}

// A collider switched off from inside a callback reports its exit after that callback returns.
class DisableOnEnter : public Component {
  PEL_COMPONENT(DisableOnEnter, Component)
  void OnTriggerEnter(Collider& other) override {
    ContactLog::entries.push_back("handler:Enter:" + other.node->name);
    other.SetEnabled(false);
    // Marks the end of the handler, so the log shows whether the exit waited for it.
    ContactLog::entries.push_back("handler:Returns");
  }
  void OnTriggerExit(Collider& other) override { ContactLog::entries.push_back("handler:Exit:" + other.node->name); }
};

TEST_F(TriggerEventsTest, ColliderDisabledInsideACallbackExitsAfterIt) {
  Node* player = Box(engine, "Player", {0, 0, 0}, {2, 2, 2}, true);
  Body(player, true);
  player->AddComponent<DisableOnEnter>();
  Node* pickup = Box(engine, "Pickup", {0, 0, 0}, {0.3f, 0.3f, 0.3f}, true);
  Log(pickup, "pickup");
  engine.Frame(step);
  // The pickup still hears the Enter of its own pair, although the player's handler has already
  // switched it off. Both exits follow, and no Stay is delivered in between.
  EXPECT_EQ(ContactLog::Take(),
            (std::vector<std::string>{"handler:Enter:Pickup", "handler:Returns", "pickup:Enter:Player",
                                      "handler:Exit:Pickup", "pickup:Exit:Player"}));
}

// Switches another collider off (and, when asked, on again) from inside its own Enter.
class DisableOtherOnEnter : public Component {
  PEL_COMPONENT(DisableOtherOnEnter, Component)
  Collider* victim = nullptr;
  // Switching straight back on leaves the collider enabled, so checking that state alone at
  // delivery would not reveal the interruption.
  bool reenable = false;
  void OnTriggerEnter(Collider& other) override {
    ContactLog::entries.push_back("handler:Enter:" + other.node->name);
    // When the re-enabled victim enters at the next step, this keeps the handler from switching it
    // off again.
    if (&other == victim) return;
    victim->SetEnabled(false);
    if (reenable) victim->SetEnabled(true);
  }
  void OnTriggerExit(Collider& other) override { ContactLog::entries.push_back("handler:Exit:" + other.node->name); }
};

// The player meets two pickups in one step; the Enter of the first switches the second off. The
// second pair's Enter, collected before that, is not delivered, so neither side hears of it: no
// Enter without an Exit. Switched on again, the second pickup enters afresh at the next step.
TEST_F(TriggerEventsTest, ColliderDisabledInAnotherPairsEnterGetsNoEnter) {
  for (bool reenable : {false, true}) {
    // A separate engine for each pass, so the second starts without nodes or pairs from the first.
    // The static log needs its own clearing.
    Engine world;
    ContactLog::entries.clear();
    Node* player = Box(world, "Player", {0, 0, 0}, {2, 2, 2}, true);
    Body(player, true);
    auto* handler = player->AddComponent<DisableOtherOnEnter>();
    // Created before Second, so its Enter is delivered first and can cancel the other.
    Box(world, "First", {0.2f, 0, 0}, {0.3f, 0.3f, 0.3f}, true);
    Node* second = Box(world, "Second", {-0.2f, 0, 0}, {0.3f, 0.3f, 0.3f}, true);
    Log(second, "second");
    handler->victim = second->GetComponent<BoxCollider>();
    handler->reenable = reenable;
    world.Frame(step);
    // The handler does not log Stay, so First leaves only this entry. An Exit for Second would
    // show here as well.
    EXPECT_EQ(ContactLog::Take(), (std::vector<std::string>{"handler:Enter:First"})) << "re-enabled " << reenable;
    world.Frame(step);
    // Without re-enabling, only First still overlaps, and its Stay is not logged, so the list is
    // empty.
    const std::vector<std::string> next =
        reenable ? std::vector<std::string>{"handler:Enter:Second", "second:Enter:Player", "second:Stay:Player"}
                 : std::vector<std::string>{};
    EXPECT_EQ(ContactLog::Take(), next) << "re-enabled " << reenable;
  }
}

// One pairing of colliders a and b, with the kinds of callback that a is expected to hear.
struct RuleCase {
  const char* name;
  bool aTrigger;
  int aBody;  // 0 static, 1 kinematic, 2 dynamic
  bool bTrigger;
  int bBody;
  bool triggerEvents;
  bool collisionEvents;
};

class PairRuleTest : public TriggerEventsTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(PairRuleTest, CallbacksFollowTheTriggerAndBodyRules) {
  const RuleCase& c = GetParam();
  Node* a = Box(engine, "A", {0, 0, 0}, {1, 1, 1}, c.aTrigger);
  // Centres 0.5 apart with half widths of 0.5 each, so the boxes overlap from the start.
  Node* b = Box(engine, "B", {0.5f, 0, 0}, {1, 1, 1}, c.bTrigger);
  // Zero adds no body at all. Gravity is off so that a dynamic box does not fall during the steps.
  if (c.aBody) Body(a, c.aBody == 1, false);
  if (c.bBody) Body(b, c.bBody == 1, false);
  Log(a, "a");
  Steps(engine, 2);
  const auto log = ContactLog::Of(ContactLog::Take(), "a");
  EXPECT_EQ(std::count(log.begin(), log.end(), "Enter:B"), c.triggerEvents ? 1 : 0);
  // Stay comes in both steps, the first included, while Enter and Collision come once.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Stay:B"), c.triggerEvents ? 2 : 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Collision:B"), c.collisionEvents ? 1 : 0);
}

// The rows amount to two rules. Trigger callbacks need at least one trigger and at least one body,
// kinematic or dynamic. Collision callbacks need two solids with at least one dynamic body, so a
// kinematic solid against a static or kinematic one is silent.
INSTANTIATE_TEST_SUITE_P(
    Table, PairRuleTest,
    ::testing::Values(RuleCase{"StaticTriggerStaticSolid", true, 0, false, 0, false, false},
                      RuleCase{"StaticTriggerStaticTrigger", true, 0, true, 0, false, false},
                      RuleCase{"StaticTriggerKinematicSolid", true, 0, false, 1, true, false},
                      RuleCase{"StaticTriggerDynamicSolid", true, 0, false, 2, true, false},
                      RuleCase{"StaticSolidKinematicTrigger", false, 0, true, 1, true, false},
                      RuleCase{"KinematicTriggerKinematicTrigger", true, 1, true, 1, true, false},
                      RuleCase{"StaticSolidKinematicSolid", false, 0, false, 1, false, false},
                      RuleCase{"KinematicSolidKinematicSolid", false, 1, false, 1, false, false},
                      RuleCase{"StaticSolidDynamicSolid", false, 0, false, 2, false, true},
                      RuleCase{"DynamicSolidDynamicSolid", false, 2, false, 2, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerEventsTest, ChildColliderCallbacksReachItsNodeAndItsBodysNode) {
  Node* player = engine.CreateNode("Player");
  Body(player, true);
  Log(player, "player");
  Node* reach = Box(engine, "Reach", {0, 0, 0}, {3, 1, 3}, true, player);
  Log(reach, "reach");
  Node* pickup = Box(engine, "Pickup", {1, 0, 0}, {0.3f, 0.3f, 0.3f});
  Body(pickup, false, false);
  Log(pickup, "pickup");
  engine.Frame(step);
  // Taken once and then filtered by label, because a second Take would find the log empty.
  const auto log = ContactLog::Take();
  EXPECT_EQ(ContactLog::Of(log, "reach"), (std::vector<std::string>{"Enter:Pickup", "Stay:Pickup"}));
  EXPECT_EQ(ContactLog::Of(log, "player"), (std::vector<std::string>{"Enter:Pickup", "Stay:Pickup"}));
  // The pickup hears a single Enter that names the collider's node Reach, not the Player node
  // holding the body.
  EXPECT_EQ(ContactLog::Of(log, "pickup"), (std::vector<std::string>{"Enter:Reach", "Stay:Reach"}));
  EXPECT_EQ(reach->GetComponent<Collider>()->AttachedRigidbody(), player->GetComponent<Rigidbody>());
}

TEST_F(TriggerEventsTest, CallbacksComeInCreationOrderOfTheColliders) {
  // The names are out of alphabetical order, so sorting by name could not pass for creation order.
  for (const char* name : {"c", "a", "b"}) Box(engine, name, {0, 0, 0}, {2, 2, 2}, true);
  Node* body = Box(engine, "Body", {0, 0, 0}, {1, 1, 1});
  Body(body, true);
  Log(body, "body");
  engine.Frame(step);
  // Each new pair delivers its Enter and Stay before the next pair begins.
  EXPECT_EQ(ContactLog::Take(), (std::vector<std::string>{"body:Enter:c", "body:Stay:c", "body:Enter:a", "body:Stay:a",
                                                          "body:Enter:b", "body:Stay:b"}));
}

TEST_F(TriggerEventsTest, StandingStillInsideKeepsStaying) {
  Node* zone = Box(engine, "Zone", {0, 0, 0}, {2, 2, 2}, true);
  Log(zone, "zone");
  Body(Box(engine, "Body", {0, 0, 0}, {1, 1, 1}), true);
  Steps(engine, 50);
  const auto log = ContactLog::Take();
  // A pair in which nothing moves must not be skipped: 50 steps give 50 Stays, counting the step
  // of the Enter.
  EXPECT_EQ(std::count(log.begin(), log.end(), "zone:Stay:Body"), 50);
  EXPECT_EQ(std::count(log.begin(), log.end(), "zone:Enter:Body"), 1);
}

TEST_F(TriggerEventsTest, ColliderFollowsNodeRotationAndScale) {
  Node* parent = engine.CreateNode("Parent");
  // The scale is on the parent, so the collider has to take it from the whole chain of nodes.
  parent->SetLocalScale(glm::vec3(2.0f));
  Node* box = Box(engine, "Box", {0, 0, 0}, {1, 1, 1}, true, parent);
  box->SetLocalEulerAngles({0, 45, 0});
  engine.Frame(step);
  // Scaled to 2 and turned 45 degrees, the box reaches sqrt(2) along x.
  EXPECT_EQ(PhysicsWorld::Get()->OverlapSphere({1.35f, 0, 0}, 0.01f).size(), 1u);
  // The corner is at 1.414, and this small sphere begins at 1.49, just past it.
  EXPECT_TRUE(PhysicsWorld::Get()->OverlapSphere({1.5f, 0, 0}, 0.01f).empty());
  box->SetLocalEulerAngles({0, 0, 0});
  engine.Frame(step);
  // Turned back, the box reaches only 1 along x, so the point that was inside is now free.
  EXPECT_TRUE(PhysicsWorld::Get()->OverlapSphere({1.35f, 0, 0}, 0.01f).empty());
}

}  // namespace

// Components that listen to one callback each: the frame hands a contact only to the classes
// that override its callback, so each of them must still hear exactly its own.
class HearsEnter : public Component {
  PEL_COMPONENT(HearsEnter, Component)
  void OnTriggerEnter(Collider& other) override { ContactLog::entries.push_back("Enter:" + other.node->name); }
};
class HearsStay : public Component {
  PEL_COMPONENT(HearsStay, Component)
  void OnTriggerStay(Collider& other) override { ContactLog::entries.push_back("Stay:" + other.node->name); }
};
class HearsExit : public Component {
  PEL_COMPONENT(HearsExit, Component)
  void OnTriggerExit(Collider& other) override { ContactLog::entries.push_back("Exit:" + other.node->name); }
};
class HearsCollision : public Component {
  PEL_COMPONENT(HearsCollision, Component)
  void OnCollisionEnter(Collision& c) override { ContactLog::entries.push_back("Collision:" + c.collider->node->name); }
};
// The mask is known at compile time from the callbacks a class overrides: one flag for HearsStay,
// all of them for ContactLog, which overrides all four.
static_assert(ComponentCallbacks::ContactMaskOf<HearsStay>() == ComponentCallbacks::triggerStay);
static_assert(ComponentCallbacks::ContactMaskOf<ContactLog>() == ComponentCallbacks::allContacts);

TEST_F(TriggerEventsTest, EachCallbackReachesTheComponentsThatListenToIt) {
  Node* zone = Box(engine, "Zone", {0, 0, 0}, {2, 2, 2}, true);
  // Added in a different order from that of the callbacks, so the log's order must come from the
  // physics and not from the components.
  zone->AddComponent<HearsExit>();
  zone->AddComponent<HearsCollision>();
  zone->AddComponent<HearsStay>();
  zone->AddComponent<HearsEnter>();
  Node* mover = Box(engine, "Mover", {-1.45f, 0, 0}, {1, 1, 1});
  Body(mover, true)->velocity = {5, 0, 0};
  Steps(engine, 31);  // through the zone and out: |x| < 1.5 for steps 1 to 29
  const auto log = ContactLog::Take();
  // One Enter, 29 Stays and one Exit make 31. Asserted so that front and back are not read from an
  // empty log.
  ASSERT_EQ(log.size(), 31u);
  EXPECT_EQ(log.front(), "Enter:Mover");
  EXPECT_EQ(std::count(log.begin(), log.end(), "Stay:Mover"), 29);
  EXPECT_EQ(log.back(), "Exit:Mover");

  Node* floor = Ground(engine);
  floor->AddComponent<HearsStay>();
  floor->AddComponent<HearsCollision>();
  // At z = 10 it is clear of the zone, and its bottom is at 0.6 - 0.5 = 0.1, so it has to fall
  // before it meets the floor.
  Node* falling = Box(engine, "Falling", {0, 0.6f, 10}, {1, 1, 1});
  Body(falling, false);
  Steps(engine, 10);
  // One entry, though the box goes on touching the floor. HearsStay is silent because two solids
  // give no trigger callback, and the kinematic mover, which also dips into the floor, causes no
  // collision.
  EXPECT_EQ(ContactLog::Take(), (std::vector<std::string>{"Collision:Falling"}));
}

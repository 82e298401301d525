/*
 * Checks how components are found on one node, across a subtree and in the whole engine: by own
 * class, by base class and by interface. The tests build small trees, each in its own Engine, and
 * compare the results with the pointers handed out on creation. Order matters, since a single
 * lookup is expected to give the first match. Destruction, activity and enabling then change what
 * the same queries return, and a last test covers re-parenting.
 */
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

namespace {

class Greeter {
  PEL_INTERFACE(Greeter)
  virtual ~Greeter() = default;
  virtual int Greet() = 0;
};

// Implements Greeter next to Component, so a lookup by interface has to yield a Greeter pointer
// from a class whose first base is Component.
class Polite : public Component, public Greeter {
  PEL_COMPONENT(Polite, Component)
  PEL_IMPLEMENTS(Greeter)
  int Greet() override { return 7; }
};

class PoliteBox : public BoxCollider {
  PEL_COMPONENT(PoliteBox, BoxCollider)
};

TEST(Lookup, ClassesMatchThemselvesAndTheirBasesOnly) {
  Engine engine;
  Node* n = engine.CreateNode("n");
  auto* box = n->AddComponent<BoxCollider>();
  auto* sphere = n->AddComponent<SphereCollider>();
  auto* polite = n->AddComponent<Polite>();
  auto* derived = n->AddComponent<PoliteBox>();
  EXPECT_EQ(n->GetComponent<Collider>(), box);
  EXPECT_EQ(n->GetComponent<SphereCollider>(), sphere);
  // Box and derived, in the order they were added; the sphere shares only the Collider base.
  EXPECT_EQ(n->GetComponents<BoxCollider>(), (std::vector<BoxCollider*>{box, derived}));
  EXPECT_EQ(n->GetComponents<Collider>().size(), 3u);
  EXPECT_EQ(n->GetComponent<PoliteBox>(), derived);
  EXPECT_EQ(n->GetComponent<Camera>(), nullptr);
  EXPECT_EQ(n->GetComponents<Component>().size(), 4u);
  // ASSERT rather than EXPECT, because the next line calls through the returned pointer.
  ASSERT_EQ(n->GetComponent<Greeter>(), polite);
  EXPECT_EQ(n->GetComponent<Greeter>()->Greet(), 7);
  EXPECT_EQ(ComponentAs<Greeter>(box), nullptr);
  EXPECT_EQ(engine.FindObjectOfType<Greeter>(), polite);
}

// Destroy on a component hides it from every lookup at once; the components of a node queued
// for destruction stay visible until the end of the frame.
TEST(Lookup, AComponentQueuedForDestructionIsFoundByNoLookup) {
  Engine engine;
  Node* root = engine.CreateNode("root");
  Node* child = engine.CreateNode("child", root);
  auto* doomed = child->AddComponent<Polite>();
  auto* kept = child->AddComponent<Polite>();
  engine.Destroy(doomed);
  EXPECT_EQ(child->GetComponent<Polite>(), kept);
  EXPECT_EQ(child->GetComponents<Polite>(), (std::vector<Polite*>{kept}));
  EXPECT_EQ(root->GetComponentsInChildren<Polite>(), (std::vector<Polite*>{kept}));
  EXPECT_EQ(root->GetComponentInChildren<Greeter>(), kept);
  EXPECT_EQ(engine.FindObjectOfType<Polite>(), kept);
  engine.Destroy(child);
  EXPECT_EQ(root->GetComponentInChildren<Polite>(), kept) << "until the end of the frame";
  engine.FlushDestroys();
  EXPECT_EQ(root->GetComponentInChildren<Polite>(), nullptr);
}

TEST(Lookup, MainCameraIsTheEarliestCreatedActiveAndEnabledOne) {
  Engine engine;
  EXPECT_EQ(Camera::main(), nullptr);
  Node* a = engine.CreateNode("a");
  auto* first = a->AddComponent<Camera>();
  auto* second = engine.CreateNode("b")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), first);
  a->SetActive(false);
  EXPECT_EQ(Camera::main(), second);
  a->SetActive(true);
  EXPECT_EQ(Camera::main(), first) << "back in front: created first";
  second->SetEnabled(false);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  second->SetEnabled(true);
  // first is disabled when its node is cloned, so the copy's camera is switched on by hand to be a
  // real candidate against second.
  Node* clone = Instantiate(a);
  clone->GetComponent<Camera>()->SetEnabled(true);
  EXPECT_EQ(Camera::main(), second) << "a clone is created after";
  engine.Destroy(second->node);
  engine.FlushDestroys();
  EXPECT_EQ(Camera::main(), clone->GetComponent<Camera>());
}

TEST(Lookup, ReParentingUnderItsOwnSubtreeIsRefused) {
  Engine engine;
  Node* top = engine.CreateNode("top");
  Node* below = engine.CreateNode("below", top);
#ifdef NDEBUG
  // With NDEBUG the refused call logs and leaves the tree as it was, so the parents can be
  // compared; without it the check ends the process, which takes a death test.
  LogCapture log;
  top->SetParent(below);
  EXPECT_EQ(top->GetParent(), &engine.SceneRoot());
  EXPECT_EQ(below->GetParent(), top);
  EXPECT_TRUE(log.Contains("cannot go under itself or its own descendant"));
  EXPECT_TRUE(log.Contains("Node.cpp:"));
  top->SetParent(top);
  EXPECT_EQ(top->GetParent(), &engine.SceneRoot());
#else
  EXPECT_DEATH(top->SetParent(below), "check failed");
#endif
}

}  // namespace

/*
 * Checks the rotation conventions, reparenting, path and component lookups, and the cached world
 * placement of nodes. The math tests compare with a tolerance against values worked out by hand.
 * The cache test at the end instead recomputes matrices and rotations up the parent chain and
 * demands exact equality, so both sides have to multiply in the same order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Camera.h"
#include "engine/math/Mathf.h"

namespace {

// The tolerance is absolute and applies to each component by itself; on failure both vectors are
// printed.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps))) << a.x << "," << a.y << "," << a.z << " vs " << b.x << ","
                                                      << b.y << "," << b.z;
}

TEST(Transform, EulerAnglesApplyZThenXThenY) {
  // Yaw 90 turns forward (+z) onto +x; pitch 90 turns it onto -y (looking down).
  ExpectNear(Mathf::FromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
  ExpectNear(Mathf::FromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
  // z first: roll 90 takes +x to +y, then yaw 90 leaves +y alone.
  ExpectNear(Mathf::FromEuler({0, 90, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST(Transform, EulerRoundTripsThroughQuaternions) {
  // Each triple must come back as it went in, 350 and not -10. The pitches stay within 90 degrees
  // of level, because beyond that a second triple describes the same rotation: (100, 0, 0) equals
  // (80, 180, 180).
  for (glm::vec3 e : {glm::vec3(40, 0, 0), glm::vec3(10, 200, 30), glm::vec3(350, 45, 5), glm::vec3(0, 270, 0)})
    ExpectNear(Mathf::ToEuler(Mathf::FromEuler(e)), e, 1e-2f);
}

TEST(Transform, LookRotationTurnsForwardOntoTheDirection) {
  const glm::vec3 dir = glm::normalize(glm::vec3(1, 0, 1));
  ExpectNear(Mathf::LookRotation(dir) * glm::vec3(0, 0, 1), dir);
  ExpectNear(Mathf::LookRotation(dir) * glm::vec3(0, 1, 0), {0, 1, 0});
}

TEST(Transform, SetParentKeepsTheWorldPlacementWhenAsked) {
  Engine engine;
  Node* parent = engine.CreateNode("p");
  parent->SetLocalPosition({5, 0, 0});
  parent->SetLocalEulerAngles({0, 90, 0});
  parent->SetLocalScale(glm::vec3(2));
  Node* a = engine.CreateNode("a");
  a->SetLocalPosition({1, 2, 3});
  Node* b = engine.CreateNode("b");
  b->SetLocalPosition({1, 2, 3});

  // Keeping the world placement means new local values: under a parent of scale 2 the local scale
  // has to become 0.5 for the world scale to stay 1.
  a->SetParent(parent, true);
  ExpectNear(a->Position(), {1, 2, 3});
  ExpectNear(a->LossyScale(), {1, 1, 1});
  b->SetParent(parent, false);
  ExpectNear(b->LocalPosition(), {1, 2, 3});
  ExpectNear(b->Position(), parent->TransformPoint({1, 2, 3}));
  // Scale, then turn, then move: (1, 2, 3) doubles to (2, 4, 6), yaw 90 makes it (6, 4, -2), and
  // the parent's offset gives (11, 4, -2).
  ExpectNear(b->Position(), {5 + 2 * 3, 4, -2});
}

TEST(Transform, MoveTowardsStopsAtTheTarget) {
  ExpectNear(Mathf::MoveTowards(glm::vec3(0), glm::vec3(10, 0, 0), 3), {3, 0, 0});
  // The target is 1 away and the step 3, so the result stops at the target instead of passing it.
  ExpectNear(Mathf::MoveTowards(glm::vec3(0), glm::vec3(1, 0, 0), 3), {1, 0, 0});
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(5.0f, 0.0f, 2.0f), 3.0f);
}

TEST(Transform, FindByPathAndComponentLookups) {
  Engine engine;
  Node* a = engine.CreateNode("A");
  Node* b = engine.CreateNode("B", a);
  Node* c = engine.CreateNode("C", b);
  auto* cam = c->AddComponent<Camera>();
  EXPECT_EQ(FindNode("A/B/C"), c);
  EXPECT_EQ(a->Find("B/C"), c);
  EXPECT_EQ(FindNode("A/X"), nullptr);
  EXPECT_EQ(c->Path(), "A/B/C");
  EXPECT_EQ(a->GetComponentInChildren<Camera>(), cam);
  // The upward search begins at the node itself. From B it finds nothing, since the camera sits
  // below.
  EXPECT_EQ(c->GetComponentInParent<Camera>(), cam);
  EXPECT_EQ(b->GetComponentInParent<Camera>(), nullptr);
  b->SetActive(false);
  // Inactive nodes are skipped unless the caller passes true.
  EXPECT_EQ(a->GetComponentInChildren<Camera>(), nullptr);
  EXPECT_EQ(a->GetComponentInChildren<Camera>(true), cam);
}

}  // namespace

// World matrices and rotations are cached per node: after every kind of change anywhere on the
// chain, what a node reports must be what a computation from scratch gives.
namespace {

// From the root down, in the order of the products the engine has always used.
glm::mat4 FromScratch(const Node* n) {
  return n->GetParent() ? FromScratch(n->GetParent()) * n->LocalMatrix() : n->LocalMatrix();
}

// Multiplies rotations alone, so scale on the chain has no part in the result.
glm::quat RotationFromScratch(const Node* n) {
  return n->GetParent() ? RotationFromScratch(n->GetParent()) * n->LocalRotation() : n->LocalRotation();
}

TEST(Transform, CachedWorldPlacementFollowsEveryChangeOnTheChain) {
  Engine engine;
  Node* root = engine.CreateNode("root");
  Node* top = engine.CreateNode("top", root);
  Node* middle = engine.CreateNode("middle", top);
  Node* leaf = engine.CreateNode("leaf", middle);
  Node* other = engine.CreateNode("other");
  other->SetLocalPosition({0, 0, 9});
  other->SetLocalEulerAngles({0, 30, 0});
  leaf->SetLocalPosition({1, 2, 3});
  // The changes build on each other, so their order matters. From the seventh on, the leaf hangs
  // under "other" by way of "middle"; moving "top" must then leave it alone, until "middle" goes
  // back.
  const std::vector<std::function<void()>> changes{
      [&] { root->SetLocalEulerAngles({0, 0, 40}); },  // three levels above the leaf
      [&] { top->SetLocalEulerAngles({20, 0, 0}); },   // two levels above
      [&] { top->SetLocalPosition({5, 0, 0}); },
      [&] { middle->SetLocalEulerAngles({0, 90, 0}); },
      [&] { top->SetLocalScale(glm::vec3(2.0f)); },
      [&] { leaf->SetLocalRotation(Mathf::FromEuler({10, 0, 0})); },
      [&] { middle->SetParent(other, false); },
      [&] { other->SetLocalPosition({1, 1, 1}); },
      [&] { top->SetLocalPosition({-3, 0, 0}); },  // no longer above the leaf
      [&] { middle->SetParent(top, true); },
      [&] { leaf->SetParent(nullptr, true); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    (void)leaf->Position();  // fill the caches before the change
    (void)leaf->Rotation();
    changes[i]();
    EXPECT_EQ(leaf->LocalToWorld(), FromScratch(leaf)) << "change " << i;
    const Node* above = leaf->GetParent();
    // FromScratch reads through the parent, so the leaf needs one even after the last change,
    // which detaches it with nullptr.
    EXPECT_EQ(leaf->Position(), glm::vec3(FromScratch(above) * glm::vec4(leaf->LocalPosition(), 1.0f))) << "change " << i;
    EXPECT_EQ(leaf->Rotation(), RotationFromScratch(leaf)) << "change " << i;
  }
}

}  // namespace

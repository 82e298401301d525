/*
 * Places nodes in a bare engine, runs the collector and reads the draw list it fills: batches by
 * mesh name, shadows and water. No window is opened. The fixture keeps one list and Collect
 * returns a reference to it, so a later call also changes what an earlier reference shows.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/MeshRenderer.h"
#include "engine/render/SceneCollector.h"

namespace {

// The collector needs no GL: it only sorts the scene into batches.
class SceneCollectorTest : public ::testing::Test {
 protected:
  // The mesh name also serves as the node's name. Position and scale are local, which for a node
  // without a parent is the same as in the world.
  Node* Add(const std::string& mesh, glm::vec3 position, glm::vec3 scale, bool ground = false, bool shadow = false) {
    Node* n = engine.CreateNode(mesh);
    n->SetLocalPosition(position);
    n->SetLocalScale(scale);
    auto* r = n->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->castShadow = shadow;
    if (ground) n->tag = "ground";
    return n;
  }
  // The default rule turns the coarse meshes off, so only a test that passes a rule of its own
  // gets them.
  const DrawList& Collect(const DetailRule& rule = {}) {
    collector.Collect(engine, Frustum(), list, rule);
    return list;
  }
  Engine engine;
  SceneCollector collector;
  DrawList list;
};

struct ShadowCase {
  const char* what;
  glm::vec3 caster;
  bool shadow;
  float y;
};

TEST_F(SceneCollectorTest, ShadowsLieOnTheHighestGroundBelowTheCaster) {
  Add("box", {0, -0.5f, 0}, {40, 1, 40}, true);  // top at 0
  Add("box", {10, 1, 0}, {6, 2, 6}, true);       // a platform, top at 2
  // The shadow lies 0.02 above the ground chosen. The third caster is inside the platform, below
  // its top at 2, so its shadow goes to the field at 0 instead. The fourth is far beyond the
  // field's edge at x = 20 and gets none.
  const ShadowCase cases[] = {
      {"over the field", {-5, 3, 0}, true, 0.02f},
      {"over the platform", {10, 5, 0}, true, 2.02f},
      {"under the platform's top", {10, 1, 0}, true, 0.02f},
      {"over no ground", {100, 3, 0}, false, 0.0f},
  };
  for (const ShadowCase& c : cases) {
    SCOPED_TRACE(c.what);
    Node* caster = Add("sphere", c.caster, glm::vec3(1.0f), false, true);
    const DrawList& drawn = Collect();
    ASSERT_EQ(drawn.shadows.size(), c.shadow ? 1u : 0u);
    if (c.shadow) {
      EXPECT_NEAR(drawn.shadows[0].model[3].y, c.y, 1e-4f);
    }
    // Destroying only marks the node. The flush removes it now, so the next case finds a single
    // caster.
    engine.Destroy(caster);
    engine.FlushDestroys();
  }
}

TEST_F(SceneCollectorTest, WithoutGroundShadowsLieOnTheWorldFloor) {
  Add("capsule", {0, 5, 0}, glm::vec3(1.0f), false, true);
  // This one is below the floor, so the single shadow expected must come from the capsule above
  // it.
  Add("capsule", {0, -5, 0}, glm::vec3(1.0f), false, true);
  const DrawList& drawn = Collect();
  ASSERT_EQ(drawn.shadows.size(), 1u) << "nothing below the floor casts";
  EXPECT_NEAR(drawn.shadows[0].model[3].y, 0.02f, 1e-4f);
}

TEST_F(SceneCollectorTest, SolidAndSeeThroughCopiesGoToTheirMeshesBatches) {
  Add("box", {0, 0, 0}, glm::vec3(1.0f));
  Add("box", {1, 0, 0}, glm::vec3(1.0f))->GetComponent<MeshRenderer>()->color.a = 0.5f;
  Add("cone", {2, 0, 0}, glm::vec3(1.0f))->GetComponent<MeshRenderer>()->color.a = 0.0f;
  const DrawList& drawn = Collect();
  EXPECT_EQ(drawn.batches.at("box").opaque.size(), 1u);
  EXPECT_EQ(drawn.batches.at("box").transparent.size(), 1u);
  EXPECT_EQ(drawn.batches.count("cone"), 0u) << "fully transparent is not drawn";
}

TEST_F(SceneCollectorTest, CopiesSmallOnScreenTakeTheCoarseMesh) {
  Add("sphere", {0, 0, 10}, glm::vec3(1.0f));   // 100 pixels across
  Add("sphere", {0, 0, 100}, glm::vec3(1.0f));  // 10
  Add("box", {0, 0, 100}, glm::vec3(1.0f));     // a box has one detail only
  // Seen from the origin, size on screen is the scale times 1000 over the distance. The near
  // sphere gets 1000 / 10 = 100, above the limit of 24, and stays full; the far one gets 10 and
  // takes the coarse mesh.
  const DrawList& drawn = Collect({glm::vec3(0.0f), 1000.0f, 24.0f});
  EXPECT_EQ(drawn.batches.at("sphere").opaque.size(), 1u);
  EXPECT_EQ(drawn.batches.at("sphere:low").opaque.size(), 1u);
  EXPECT_EQ(drawn.batches.at("box").opaque.size(), 1u);
  // Collects the same nodes again, which refills the list behind `drawn`, so this has to stay the
  // last check.
  EXPECT_EQ(Collect().batches.at("sphere").opaque.size(), 2u) << "no rule, full detail";
}

TEST_F(SceneCollectorTest, ChildrenAreDrawnWithTheirParentsTransform) {
  Node* parent = Add("box", {10, 0, 0}, glm::vec3(2.0f));
  Node* child = Add("sphere", {1, 0, 0}, glm::vec3(1.0f));
  // Passing false keeps the child's local values, so they now count from the parent: x becomes 10
  // + 1 * 2 = 12 and the scale 2 * 1 = 2.
  child->SetParent(parent, false);
  const DrawList& drawn = Collect();
  const glm::mat4& m = drawn.batches.at("sphere").opaque.at(0).model;
  EXPECT_EQ(glm::vec3(m[3]), glm::vec3(12, 0, 0));
  EXPECT_FLOAT_EQ(m[0][0], 2.0f);
}

TEST_F(SceneCollectorTest, WaterWithoutItsColoursTakesTheRendererColour) {
  Node* water = Add("water", {0, 0, 0}, {50, 1, 50});
  water->GetComponent<MeshRenderer>()->color = {0.2f, 0.6f, 0.9f, 1.0f};
  const DrawList& drawn = Collect();
  ASSERT_EQ(drawn.water.size(), 1u);
  // With no material set, the renderer's colour is all there is to take the shallow colour from.
  EXPECT_EQ(drawn.water[0].shallow, glm::vec4(0.2f, 0.6f, 0.9f, 1.0f));
  EXPECT_TRUE(drawn.batches.empty() || drawn.InstanceCount() == 1);
}

}  // namespace

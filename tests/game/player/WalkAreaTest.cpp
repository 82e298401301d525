/*
 * Checks how WalkArea::Limit turns a wanted step into an allowed one, given the rectangles of
 * ground that exist at that moment. The function is static and finds the areas by itself, so each
 * test creates its own engine and areas and then simply calls it. Results are compared exactly,
 * since an allowed coordinate is taken over and a refused one keeps its old value.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "game/player/WalkArea.h"

namespace {

struct StepCase {
  glm::vec3 from;
  glm::vec3 to;
  glm::vec3 reached;
};

// A field 20 x 20 at the origin and a bridge 20 x 4 leaving it to the east.
class WalkAreaStep : public ::testing::TestWithParam<StepCase> {
 protected:
  Engine engine;
  // The size counts from the centre to both sides, its x along world x and its y along world z.
  WalkArea* Area(const glm::vec3& centre, const glm::vec2& size) {
    Node* n = engine.CreateNode("Area");
    n->SetPosition(centre);
    auto* area = n->AddComponent<WalkArea>();
    area->size = size;
    return area;
  }
};

// The field covers -10 to 10 on both axes, the bridge x 8 to 28 and z -2 to 2. They overlap from x
// 8 to 10, so a walker can cross without a gap.
TEST_P(WalkAreaStep, KeepsTheWalkerOnTheGroundAndSlidesAlongEdges) {
  Area({0, 0, 0}, {20, 20});
  Area({18, 0, 0}, {20, 4});
  EXPECT_EQ(WalkArea::Limit(GetParam().from, GetParam().to), GetParam().reached);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WalkAreaStep,
    ::testing::Values(StepCase{{0, 0, 0}, {1, 0, 1}, {1, 0, 1}},            // inside
                      StepCase{{9.9f, 0, 5}, {10.2f, 0, 5.2f}, {9.9f, 0, 5.2f}},  // slides along the east edge
                      StepCase{{9.9f, 0, 9.9f}, {10.2f, 0, 10.2f}, {9.9f, 0, 9.9f}},  // corner: stays
                      StepCase{{9.9f, 0, 1}, {10.2f, 0, 1}, {10.2f, 0, 1}},   // onto the bridge
                      StepCase{{20, 0, 1.9f}, {20, 0, 2.2f}, {20, 0, 1.9f}},  // not off the bridge's side
                      StepCase{{50, 0, 50}, {51, 0, 50}, {51, 0, 50}}));      // placed outside: free

// With no area at all the step of 100 goes through. Once the field exists, x 10.2 is reachable
// only over the bridge, and switching the bridge on takes effect at the next call without a frame
// in between.
TEST(WalkArea, AnInactiveAreaIsNoGroundAndNoAreaMeansNoLimit) {
  Engine engine;
  EXPECT_EQ(WalkArea::Limit({0, 0, 0}, {100, 0, 0}), glm::vec3(100, 0, 0));
  Node* field = engine.CreateNode("Field");
  field->AddComponent<WalkArea>()->size = {20, 20};
  Node* bridge = engine.CreateNode("Bridge");
  bridge->SetPosition({18, 0, 0});
  bridge->AddComponent<WalkArea>()->size = {20, 4};
  bridge->SetActive(false);
  EXPECT_EQ(WalkArea::Limit({9.9f, 0, 0}, {10.2f, 0, 0}), glm::vec3(9.9f, 0, 0));
  bridge->SetActive(true);
  EXPECT_EQ(WalkArea::Limit({9.9f, 0, 0}, {10.2f, 0, 0}), glm::vec3(10.2f, 0, 0));
}

}  // namespace

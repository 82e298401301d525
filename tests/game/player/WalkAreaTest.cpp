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

// A field with a house on it: walls 4 x 6 turned a quarter round (so 6 along x, 4 along z),
// solid with the default margin. Walkers head straight at it from every side, for 5 s of
// physics steps at a running pace; none ever stands in the walls or their margin, and one
// coming in at a slant slides along the wall instead of stopping.
TEST(WalkArea, AHoleStopsWalkersFromEverySideAndTheySlideAlongIt) {
  Engine engine;
  engine.CreateNode("Field")->AddComponent<WalkArea>()->size = {40, 40};
  Node* walls = engine.CreateNode("Walls");
  walls->SetPosition({5, 1, 5});
  walls->SetEulerAngles({0, 90, 0});
  walls->SetLocalScale({4, 3, 6});
  auto* hole = walls->AddComponent<WalkArea>();
  hole->size = {1, 1};
  hole->hole = true;
  hole->scaled = true;
  const WalkArea::Footprint f = hole->Bounds();
  EXPECT_NEAR(f.max.x - f.min.x, 6.0f + 2.0f * hole->margin, 1e-4f) << "the turn is taken into account";
  EXPECT_NEAR(f.max.y - f.min.y, 4.0f + 2.0f * hole->margin, 1e-4f);

  struct Walker {
    glm::vec3 from, heading;
  };
  const Walker walkers[] = {{{-5, 0, 5}, {1, 0, 0}}, {{15, 0, 5}, {-1, 0, 0}}, {{5, 0, -5}, {0, 0, 1}},
                            {{5, 0, 15}, {0, 0, -1}}, {{-5, 0, -3}, glm::normalize(glm::vec3(1, 0, 0.9f))}};
  for (const Walker& w : walkers) {
    glm::vec3 at = w.from;
    for (int step = 0; step < 250; ++step) {
      at = WalkArea::Limit(at, at + w.heading * 12.0f * 0.02f);
      ASSERT_FALSE(hole->Contains(at)) << "from " << w.from.x << "," << w.from.z << " step " << step;
    }
    EXPECT_GT(glm::distance(at, w.from), 3.0f) << "it walked up to the wall";
  }
  glm::vec3 slanted = walkers[4].from;
  for (int step = 0; step < 250; ++step) slanted = WalkArea::Limit(slanted, slanted + walkers[4].heading * 0.24f);
  EXPECT_GT(slanted.z, f.max.y) << "slid along the south wall and past it";
  hole->node->SetActive(false);
  EXPECT_EQ(WalkArea::Limit({5, 0, 5}, {5.1f, 0, 5}), glm::vec3(5.1f, 0, 5)) << "a hole switched off is ground again";
}

// Areas are asked many times a frame and remember their rectangle: one moved, turned, resized or
// carried by a moving parent after it was asked is asked where it is now.
TEST(WalkArea, AnAreaMovedAfterItWasAskedIsWhereItIsNow) {
  Engine engine;
  Node* isle = engine.CreateNode("Isle");
  Node* walls = isle->CreateChild("Walls");
  walls->SetLocalScale({4, 3, 6});
  auto* hole = walls->AddComponent<WalkArea>();
  hole->size = {1, 1};
  hole->hole = true;
  hole->scaled = true;
  hole->margin = 0.0f;
  const auto expectBounds = [&](glm::vec2 min, glm::vec2 max, const char* after) {
    const WalkArea::Footprint f = hole->Bounds();
    EXPECT_NEAR(f.min.x, min.x, 1e-4f) << after;
    EXPECT_NEAR(f.min.y, min.y, 1e-4f) << after;
    EXPECT_NEAR(f.max.x, max.x, 1e-4f) << after;
    EXPECT_NEAR(f.max.y, max.y, 1e-4f) << after;
  };
  expectBounds({-2, -3}, {2, 3}, "as placed");
  walls->SetLocalPosition({10, 0, 0});
  expectBounds({8, -3}, {12, 3}, "moved");
  isle->SetPosition({0, 0, 20});
  expectBounds({8, 17}, {12, 23}, "its parent moved");
  walls->SetLocalEulerAngles({0, 90, 0});
  expectBounds({7, 18}, {13, 22}, "turned");
  hole->size = {2, 1};
  expectBounds({7, 16}, {13, 24}, "resized");
  hole->scaled = false;
  expectBounds({9, 19.5f}, {11, 20.5f}, "measured in world units");
}

}  // namespace

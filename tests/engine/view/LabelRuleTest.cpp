/*
 * Runs the label placement rule on plain rectangles and checks where a label ends up, how opaque
 * it is, or that it is not shown at all. Rectangles are a lower left corner and a size, with y
 * growing upwards.
 */
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/view/LabelRule.h"

namespace {

const glm::vec2 screen(540.0f, 960.0f);
const std::vector<PixelRect> topBar{{{0.0f, 880.0f}, {540.0f, 80.0f}}};

struct Case {
  const char* what;
  PixelRect wanted;
  std::vector<PixelRect> keepOut;
  bool shown;
  PixelRect expected;  // when shown
};

TEST(LabelRule, KeepsLabelsOnTheScreenAndOffTheInterfaceOrHidesThem) {
  const LabelRule rule;
  // The expected numbers imply a margin of 6 px to the screen edge (960 - 6 - 30 = 924) and a gap
  // of 3 px to the interface (880 - 3 - 30 = 847). The wide label shrinks to 540 - 12 = 528, a
  // factor of 0.7135, so its height goes from 40 to 28.54 around the same centre height of 420.
  const std::vector<Case> cases = {
      {"clear stays", {{200, 400}, {80, 30}}, topBar, true, {{200, 400}, {80, 30}}},
      {"over the left edge slides in", {{-20, 400}, {80, 30}}, {}, true, {{6, 400}, {80, 30}}},
      {"over the top edge slides down", {{200, 950}, {80, 30}}, {}, true, {{200, 924}, {80, 30}}},
      {"under the bar slides below it", {{200, 860}, {80, 30}}, topBar, true, {{200, 847}, {80, 30}}},
      {"too wide shrinks", {{-100, 400}, {740, 40}}, {}, true, {{6, 405.73f}, {528, 28.54f}}},
      {"deep under a panel is hidden", {{200, 400}, {80, 30}}, {{{0, 100}, {540, 700}}}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto placed = rule.Place(c.wanted, c.wanted.Center(), screen, c.keepOut);
    ASSERT_EQ(placed.has_value(), c.shown);
    // A hidden label has no rectangle to compare.
    if (!placed) continue;
    EXPECT_NEAR(placed->rect.min.x, c.expected.min.x, 0.05f);
    EXPECT_NEAR(placed->rect.min.y, c.expected.min.y, 0.05f);
    EXPECT_NEAR(placed->rect.size.x, c.expected.size.x, 0.05f);
    EXPECT_NEAR(placed->rect.size.y, c.expected.size.y, 0.05f);
    EXPECT_TRUE(placed->rect.Inside(screen));
    for (const PixelRect& k : c.keepOut) EXPECT_FALSE(placed->rect.Overlaps(k));
  }
}

TEST(LabelRule, FadesAsItSlidesFartherFromItsPointAndAsThePointLeavesTheScreen) {
  const LabelRule rule;
  const PixelRect near{{200, 860}, {80, 30}};  // slides 13 px: under a label height
  const PixelRect far{{200, 900}, {80, 30}};   // slides 53 px
  const auto a = rule.Place(near, near.Center(), screen, topBar);
  const auto b = rule.Place(far, far.Center(), screen, topBar);
  ASSERT_TRUE(a && b);
  EXPECT_FLOAT_EQ(a->alpha, 1.0f);
  EXPECT_LT(b->alpha, 1.0f);
  // This label still reaches x = 20 on the screen, so it is the distant point, passed separately,
  // that hides it.
  const PixelRect edge{{-60, 400}, {80, 30}};
  const auto gone = rule.Place(edge, {-200.0f, 415.0f}, screen, {});
  EXPECT_FALSE(gone.has_value()) << "its point is far off the screen";
}

}  // namespace

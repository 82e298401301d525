/*
 * Checks the scale a canvas gets from the screen size and a reference resolution, first as plain
 * arithmetic in a table of cases, then through a live canvas whose elements must take on the new
 * scale with no frame run in between.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/CanvasScaler.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using Mode = CanvasScaler::ScreenMatchMode;

struct ScaleCase {
  glm::vec2 screen;
  glm::vec2 reference;
  Mode mode;
  float match;
  float scale;
};

TEST(CanvasScalerArithmetic, ScaleFollowsTheMatchModeAndWeight) {
  // For 540 x 960 against 1080 x 600 the ratios are 0.5 for width and 1.6 for height; match 0
  // takes the first, 1 the second. Expand takes the smaller ratio and shrink the larger.
  const ScaleCase cases[] = {
      {{540, 960}, {1080, 1920}, Mode::matchWidthOrHeight, 0.0f, 0.5f},
      {{540, 960}, {1080, 600}, Mode::matchWidthOrHeight, 0.0f, 0.5f},
      {{540, 960}, {1080, 600}, Mode::matchWidthOrHeight, 1.0f, 1.6f},
      {{540, 960}, {1080, 600}, Mode::matchWidthOrHeight, 0.5f, std::sqrt(0.5f * 1.6f)},  // log-space blend
      {{540, 960}, {1080, 600}, Mode::matchWidthOrHeight, 2.0f, 1.6f},                     // weight clamped
      {{1080, 1920}, {1080, 600}, Mode::expand, 0.0f, 1.0f},
      {{1080, 1920}, {1080, 600}, Mode::shrink, 0.0f, 3.2f},
      {{540, 960}, {0, 600}, Mode::matchWidthOrHeight, 0.0f, 1.0f},                        // no reference
  };
  for (const ScaleCase& c : cases)
    EXPECT_NEAR(CanvasScaler::ScaleFor(c.screen, c.reference, c.mode, c.match), c.scale, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " for " << c.reference.x << "x" << c.reference.y << " match " << c.match;
}

using CanvasScaling = UiFixture;

TEST_F(CanvasScaling, TheScalerSetsTheCanvasScaleAndElementsFollow) {
  Canvas* canvas = MakeCanvas("Hud");
  auto* scaler = canvas->node->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {270, 480};
  // Height decides: 960 / 480 = 2, so 100 units become 200 pixels. The later reference height of
  // 600 gives 1.6 and 160.
  scaler->matchWidthOrHeight = 1.0f;
  UIRect* r = MakeRect(canvas->node, "Box", {.size = {100, 100}});
  ExpectVec2Near(r->ScreenBounds().size, {200, 200});
  EXPECT_FLOAT_EQ(canvas->scaleFactor, 2.0f);
  // A new reference (a wide screen's retune) applies at the next layout.
  scaler->referenceResolution = {1080, 600};
  ExpectVec2Near(r->ScreenBounds().size, {160, 160});
  EXPECT_FLOAT_EQ(canvas->scaleFactor, 1.6f);
}

}  // namespace

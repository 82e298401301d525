/*
 * Checks the geometry an image draws: FillShape gives the visible part as a polygon in unit
 * coordinates, and DrawRect fits a sprite of a given size into the rectangle. The tests change one
 * image's fields step by step, so each check builds on the settings before it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/ui/UiFixture.h"

namespace {

using ImageFill = UiFixture;

// The order of the points counts too. The size is asserted first, so the loop cannot index past
// the end of actual.
void ExpectShape(const std::vector<glm::vec2>& actual, const std::vector<glm::vec2>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) ExpectVec2Near(actual[i], expected[i], 1e-4f);
}

TEST_F(ImageFill, HorizontalAndVerticalFillsCutFromTheirOrigin) {
  Image* bar = MakeImage(engine.CreateNode("Canvas"), "Bar", {});
  ExpectShape(bar->FillShape(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});  // simple: all of it
  bar->imageType = Image::Type::filled;
  bar->fillMethod = Image::FillMethod::horizontal;
  bar->fillAmount = 0.25f;
  ExpectShape(bar->FillShape(), {{0, 0}, {0.25f, 0}, {0.25f, 1}, {0, 1}});
  // Origin 1 is the far side: the right edge here, so the bar starts at 1 - 0.25 = 0.75, and the
  // top edge once the method is vertical.
  bar->fillOrigin = 1;
  ExpectShape(bar->FillShape(), {{0.75f, 0}, {1, 0}, {1, 1}, {0.75f, 1}});
  bar->fillMethod = Image::FillMethod::vertical;
  ExpectShape(bar->FillShape(), {{0, 0.75f}, {1, 0.75f}, {1, 1}, {0, 1}});
  bar->fillAmount = 0.0f;
  EXPECT_TRUE(bar->FillShape().empty());
  bar->fillAmount = -3.0f;
  EXPECT_TRUE(bar->FillShape().empty());
}

TEST_F(ImageFill, RadialFillIsAPieFromTheOriginThroughTheCornersItPasses) {
  Image* timer = MakeImage(engine.CreateNode("Canvas"), "Timer", {});
  timer->imageType = Image::Type::filled;
  timer->fillMethod = Image::FillMethod::radial360;
  timer->fillAmount = 0.25f;  // clockwise from the bottom: a quarter ends at the left edge
  ExpectShape(timer->FillShape(), {{0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {0, 0.5f}});
  timer->fillClockwise = false;
  timer->fillOrigin = 2;      // counter-clockwise from the top
  // An eighth of a turn ends right on the corner, which must appear once and not twice.
  timer->fillAmount = 0.125f;
  ExpectShape(timer->FillShape(), {{0.5f, 0.5f}, {0.5f, 1}, {0, 1}});
  timer->fillAmount = 5.0f;   // clamped to a full turn, closing on its start
  ExpectShape(timer->FillShape(), {{0.5f, 0.5f}, {0.5f, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {0.5f, 1}});
}

TEST_F(ImageFill, PreserveAspectFitsTheSpriteAroundThePivot) {
  Image* icon = MakeImage(engine.CreateNode("Canvas"), "Icon", {.pivot = {0.5f, 0.5f}, .size = {200, 100}});
  EXPECT_EQ(icon->DrawRect({50, 50}).size, glm::vec2(200, 100));
  icon->preserveAspect = true;
  // A square sprite in 200 x 100 is limited by the height, giving 100 x 100 centred on the pivot.
  // The 400 x 100 sprite below is limited by the width, giving 200 x 50.
  ExpectVec2Near(icon->DrawRect({50, 50}).min, {-50, -50});
  ExpectVec2Near(icon->DrawRect({50, 50}).size, {100, 100});
  icon->Rect()->pivot = {0, 0};
  ExpectVec2Near(icon->DrawRect({400, 100}).min, {0, 0});
  ExpectVec2Near(icon->DrawRect({400, 100}).size, {200, 50});
}

}  // namespace

/*
 * Checks how a rect's anchors, pivot, size delta and anchored position turn into screen pixels,
 * and how moving the node feeds back into the anchored position. Expected values follow from the
 * fixture's 540 x 960 screen, divided by the canvas scale factor to get canvas units. Several
 * tests change a field, the node or the screen size and read the rect straight away, so the result
 * has to be up to date without a frame or a layout call in between.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using UIRectLayout = UiFixture;

TEST_F(UIRectLayout, AnchoredPositionPlacesThePivotFromTheAnchorsInScreenPixels) {
  Canvas* canvas = MakeCanvas("Canvas");
  // Top-right corner, pivot on its own top-right corner, 10 px in and 20 px down.
  UIRect* r = MakeRect(canvas->node, "Corner", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1},
                                                .size = {100, 50}, .position = {-10, -20}});
  // Corner 0 is the bottom-left and corner 2 the top-right. The pivot sits at (540 - 10, 960 - 20)
  // = (530, 940), and since it is the top-right corner, the 100 x 50 box extends left and down
  // from there.
  const auto corners = r->ScreenCorners();
  ExpectVec2Near(corners[0], {430, 890});
  ExpectVec2Near(corners[2], {530, 940});
  // The node's own position is the pivot point, not the centre of the rect.
  ExpectVec2Near(glm::vec2(r->node->Position()), {530, 940});
}

TEST_F(UIRectLayout, StretchedAnchorsTakeTheParentSizePlusTheDelta) {
  Canvas* canvas = MakeCanvas("Canvas");
  UIRect* panel = MakeRect(canvas->node, "Panel", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-40, -60}});
  // With anchors spread over the whole parent the delta is added to the parent size: 540 - 40 =
  // 500 and 960 - 60 = 900. The centred pivot splits the difference evenly, leaving margins of 20
  // and 30 px, which the child's expected position builds on.
  ExpectVec2Near(panel->Size(), {500, 900});
  // A child anchored to the bottom-left of the panel, pivot bottom-left.
  UIRect* child = MakeRect(panel->node, "Child", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0},
                                                 .size = {30, 30}, .position = {5, 5}});
  ExpectVec2Near(child->ScreenBounds().min, {20 + 5, 30 + 5});
  ExpectVec2Near(child->ScreenBounds().size, {30, 30});
}

TEST_F(UIRectLayout, CanvasScaleFactorScalesSizesAndOffsets) {
  Canvas* canvas = MakeCanvas("Canvas", 0, 2.0f);
  UIRect* r = MakeRect(canvas->node, "Box", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0},
                                             .size = {100, 40}, .position = {10, 10}});
  // The canvas measures itself in units, so 540 x 960 px at scale 2 is 270 x 480. Offsets and
  // sizes inside it are doubled on the way to the screen.
  ExpectVec2Near(canvas->Size(), {270, 480});
  ExpectVec2Near(r->ScreenBounds().min, {20, 20});
  ExpectVec2Near(r->ScreenBounds().size, {200, 80});
  // The pixel-adjusted rect stays in canvas units, whatever the canvas scale.
  auto* image = r->node->AddComponent<Image>();
  EXPECT_FLOAT_EQ(image->PixelAdjustedRect().size.x, 100.0f);
}

TEST_F(UIRectLayout, MovingTheNodeMovesTheRectAndItsAnchoredPosition) {
  Canvas* canvas = MakeCanvas("Canvas", 0, 2.0f);
  UIRect* knob = MakeRect(canvas->node, "Knob", {.size = {50, 50}});
  knob->node->SetPosition({100, 200, 0});  // game code places elements by screen point
  ExpectVec2Near(knob->ScreenBounds().Center(), {100, 200});
  // Centre anchors sit at the screen centre (270, 480); canvas units are half pixels.
  ExpectVec2Near(knob->AnchoredPosition(), {(100 - 270) / 2.0f, (200 - 480) / 2.0f});

  // The reverse direction: 10 units to the right of the centre anchor are 20 px, so x becomes 270
  // + 20 = 290.
  knob->SetAnchoredPosition({10, 0});
  ExpectVec2Near(glm::vec2(knob->node->Position()), {290, 480});
}

TEST_F(UIRectLayout, WritingTheAnchoredPositionFieldMovesTheNode) {
  Canvas* canvas = MakeCanvas("Canvas");
  UIRect* bar = MakeRect(canvas->node, "Bar", {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .pivot = {0.5f, 1}});
  bar->anchoredPosition = {0, -50};
  // The top edge is the pivot, 50 px below the screen top at 960 - 50 = 910. The right edge is
  // half the default width of 100 from the centre, 270 + 50 = 320.
  ExpectVec2Near(bar->ScreenBounds().Max(), {320, 910});
}

TEST_F(UIRectLayout, AnchorsFollowAScreenResize) {
  Canvas* canvas = MakeCanvas("Canvas");
  UIRect* r = MakeRect(canvas->node, "Corner", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}});
  ExpectVec2Near(r->ScreenBounds().Max(), {540, 960});
  // These are static values shared by the whole process; the fixture puts the earlier size back in
  // TearDown.
  Screen::width = 1080;
  Screen::height = 1920;
  ExpectVec2Near(r->ScreenBounds().Max(), {1080, 1920});
}

TEST_F(UIRectLayout, NodeScaleAndRotationApplyAroundThePivot) {
  Canvas* canvas = MakeCanvas("Canvas");
  UIRect* r = MakeRect(canvas->node, "Box", {.pivot = {0, 0}, .size = {100, 20}});
  r->node->SetLocalScale({0.5f, 2.0f, 1.0f});
  // The pivot is the bottom-left corner, so it stays at the screen centre while the size becomes
  // 100 * 0.5 by 20 * 2.
  ExpectVec2Near(r->ScreenBounds().min, {270, 480});
  ExpectVec2Near(r->ScreenBounds().size, {50, 40});
  r->node->SetLocalScale(glm::vec3(1.0f));
  r->node->SetLocalEulerAngles({0, 0, 90});  // the long side now points up
  // Corner 3 is the bottom-right one. A quarter turn takes its offset from the pivot from (100, 0)
  // to (0, 100), hence 480 + 100 = 580.
  ExpectVec2Near(r->ScreenCorners()[3], {270, 580});
}

}  // namespace

/*
 * Builds small interfaces on an empty canvas, draws them over a plain background and reads single
 * pixels to see what was painted. Each test places its rectangles by centre and size in screen
 * pixels, with y growing upward, so the expected edges follow from simple sums. A pixel that
 * differs from the background colour counts as painted. Tests that loop over cases destroy their
 * image after each round, so the next one starts from an empty canvas.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "tests/window/WindowTestSupport.h"

namespace {

class HudRenderTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The base set-up has to come first, as the camera and canvas are added to what it creates.
    // The background is the colour IsBackground compares with.
    AddCamera({0, 40, 0}, {90, 0, 0}, glm::vec4(background, 1.0f));
    canvas = AddCanvas();
  }
  Image* AddImage(glm::vec2 centre, glm::vec2 size, const std::string& sprite, glm::vec4 color = glm::vec4(1.0f)) {
    auto* image = AddUiRect(canvas, centre, size)->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
  }
  // A channel may be off by less than 0.01, about two and a half steps of an 8-bit colour, which
  // absorbs rounding in the frame.
  bool IsBackground(glm::vec3 pixel) const { return glm::all(glm::lessThan(glm::abs(pixel - background), glm::vec3(0.01f))); }
  glm::vec3 At(const std::vector<uint8_t>& pixels, glm::vec2 p) { return PixelCheck::At(pixels, Size(), glm::ivec2(p)); }

  glm::vec3 background{0.2f, 0.4f, 0.6f};
  Node* canvas = nullptr;
};

TEST_F(HudRenderTest, TextIsDrawnInsideItsRectangleOnly) {
  auto* text = AddUiRect(canvas, {270, 480}, {300, 100})->AddComponent<Text>();
  text->text = "$12.3K";
  text->fontSize = 80.0f;
  const auto pixels = Render();
  int inside = 0, outside = 0;
  for (int y = 0; y < Size().y; ++y)
    for (int x = 0; x < Size().x; ++x) {
      if (IsBackground(PixelCheck::At(pixels, Size(), {x, y}))) continue;
      // The rectangle's edges worked out from its centre and size: 270 less and plus 150 across,
      // 480 less and plus 50 up.
      const bool inRect = x >= 120 && x < 420 && y >= 430 && y < 530;
      (inRect ? inside : outside)++;
    }
  EXPECT_GT(inside, 1000);
  EXPECT_EQ(outside, 0);
}

TEST_F(HudRenderTest, AFilledBarShowsOnlyItsFilledShare) {
  for (float share : {0.25f, 0.5f, 0.75f}) {
    SCOPED_TRACE(share);
    Image* bar = AddImage({270, 480}, {400, 40}, "square", {1, 1, 1, 1});
    bar->imageType = Image::Type::filled;
    bar->fillAmount = share;
    const auto pixels = Render();
    // The bar runs from 70 to 470 and fills from the left. At a share of 0.25 the edge is at 170,
    // so pixel 165 must be painted and 175 must not.
    const float edge = 70.0f + 400.0f * share;
    EXPECT_FALSE(IsBackground(At(pixels, {edge - 5.0f, 480})));
    EXPECT_TRUE(IsBackground(At(pixels, {edge + 5.0f, 480})));
    Destroy(bar->node);
  }
}

// What a sprite name should paint at two probes of its square: close to a corner and at the
// middle. A disc leaves the corner open, a ring leaves both open.
struct ShapeCase {
  const char* sprite;
  bool cornerFilled, middleFilled;
};

TEST_F(HudRenderTest, TheSpriteNamePicksTheShape) {
  const ShapeCase cases[] = {
      {"", true, true}, {"square", true, true}, {"panel", false, true}, {"circle", false, true}, {"joystick_ring", false, false},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.sprite);
    Image* image = AddImage({270, 480}, {200, 200}, c.sprite);
    const auto pixels = Render();
    // The square starts at 170 across and 380 up, so this probe is two pixels in from its corner,
    // where a rounded shape has not yet begun.
    EXPECT_EQ(!IsBackground(At(pixels, {172, 382})), c.cornerFilled);
    EXPECT_EQ(!IsBackground(At(pixels, {270, 480})), c.middleFilled);
    EXPECT_FALSE(IsBackground(At(pixels, {175, 480}))) << "the left edge always shows";
    Destroy(image->node);
  }
}

TEST_F(HudRenderTest, PressedAndDisabledButtonsLookDarker) {
  Image* image = AddImage({270, 480}, {200, 100}, "button", {1, 1, 1, 1});
  auto* button = image->node->AddComponent<Button>();
  const glm::vec3 normal = At(Render(), {270, 480});
  // The press is held while the frame is drawn. Letting go at the screen's corner, away from the
  // button, ends it before the disabled look is measured.
  UISystem::Get()->PressAt({270, 480});
  const glm::vec3 pressed = At(Render(), {270, 480});
  UISystem::Get()->ReleaseAt({0, 0});
  button->interactable = false;
  const glm::vec3 disabled = At(Render(), {270, 480});
  EXPECT_LT(pressed.r, normal.r - 0.1f);
  EXPECT_LT(disabled.r, normal.r - 0.1f);
  EXPECT_NE(pressed, disabled);
}

TEST_F(HudRenderTest, AHigherSortingOrderDrawsOnTop) {
  AddImage({270, 480}, {200, 200}, "", {1, 0, 0, 1});
  Node* front = AddCanvas();
  // Both images cover the middle of the screen, so the pixel read there tells which canvas was
  // drawn last.
  front->GetComponent<Canvas>()->sortingOrder = 1;
  auto* image = AddUiRect(front, {270, 480}, {100, 100})->AddComponent<Image>();
  image->color = {0, 1, 0, 1};
  const glm::vec3 c = At(Render(), {270, 480});
  EXPECT_GT(c.g, 0.9f);
  EXPECT_LT(c.r, 0.1f);
}

TEST_F(HudRenderTest, TheDebugOverlayShowsAtTheTopLeft) {
  // On a screen 960 high this point is 20 pixels below the top edge.
  const glm::vec3 without = At(Render(), {40, 940});
  app->SetOverlayVisible(true);
  const glm::vec3 with = At(Render(), {40, 940});
  EXPECT_TRUE(IsBackground(without));
  EXPECT_FALSE(IsBackground(with));
}

// Icons drawn in code must tell their meaning apart at phone size: every pair differs over a
// good part of its square, and none is a flat disc of one colour.
TEST_F(HudRenderTest, EveryPictureLooksUnlikeEveryOther) {
  const char* names[] = {"icon_fist",        "icon_dog",     "icon_coin_x2",      "icon_gear",
                         "icon_corn",        "icon_speed",   "icon_corn_speed",   "icon_corn_max",
                         "icon_worker_speed", "icon_workers", "icon_worker_power", "icon_house_max",
                         "icon_magnet"};
  constexpr float side = 96.0f;
  std::vector<std::vector<glm::vec3>> looks;
  for (const char* name : names) {
    Image* icon = AddImage({270, 480}, {side, side}, name);
    const auto pixels = Render();
    std::vector<glm::vec3> look;
    // Copies the 96 by 96 square the icon covers, in the same order for each name, so index i
    // means the same spot in every look.
    for (int y = 432; y < 528; ++y)
      for (int x = 222; x < 318; ++x) look.push_back(At(pixels, {x, y}));
    std::set<int> shades;
    for (const glm::vec3& p : look)
      if (!IsBackground(p)) shades.insert(int(p.r * 8) * 64 + int(p.g * 8) * 8 + int(p.b * 8));
    EXPECT_GE(shades.size(), 3u) << name << " is drawn in more than one colour";
    looks.push_back(look);
    Destroy(icon->node);
  }
  // Each pair is compared once. Two looks must differ clearly in more than 737 of the 9216 pixels,
  // which is 8% of the square.
  for (size_t a = 0; a < looks.size(); ++a)
    for (size_t b = a + 1; b < looks.size(); ++b) {
      int differing = 0;
      for (size_t i = 0; i < looks[a].size(); ++i) differing += glm::length(looks[a][i] - looks[b][i]) > 0.25f;
      EXPECT_GT(differing, int(side * side * 0.08f)) << names[a] << " looks like " << names[b];
    }
}

}  // namespace

/*
 * Gives UI tests a known screen size and short builders for canvases, rects and images. The screen
 * size is static state, so SetUp saves and replaces it and TearDown restores it, while the engine
 * is a member and is new for each test. MakeImage builds on MakeRect, and both take a Layout in
 * which a test names just the values that matter to it.
 */
#pragma once
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"

// A fresh engine on a 540 x 960 screen, with helpers that build canvases and elements.
class UiFixture : public ::testing::Test {
 protected:
  // The engine member is already constructed when this runs, so the fixed size applies to what
  // tests do with the engine, not to its construction.
  void SetUp() override {
    savedWidth = Screen::width;
    savedHeight = Screen::height;
    Screen::width = 540;
    Screen::height = 960;
  }
  void TearDown() override {
    Screen::width = savedWidth;
    Screen::height = savedHeight;
  }

  Canvas* MakeCanvas(const char* name, int sortingOrder = 0, float scale = 1.0f) {
    Node* n = engine.CreateNode(name);
    auto* canvas = n->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->scaleFactor = scale;
    return canvas;
  }

  // Has to stay an aggregate, because tests fill it with designated initializers, which must also
  // follow this field order. Left empty it describes a 100 x 100 element centred in its parent.
  struct Layout {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 size{100.0f};
    glm::vec2 position{0.0f};
  };
  UIRect* MakeRect(Node* parent, const char* name, const Layout& layout) {
    Node* n = engine.CreateNode(name, parent);
    auto* rect = n->AddComponent<UIRect>();
    rect->anchorMin = layout.anchorMin;
    rect->anchorMax = layout.anchorMax;
    rect->pivot = layout.pivot;
    // A delta rather than a plain size: it equals the size when both anchors coincide, and is
    // added to the anchored span when they differ.
    rect->sizeDelta = layout.size;
    rect->anchoredPosition = layout.position;
    return rect;
  }
  Image* MakeImage(Node* parent, const char* name, const Layout& layout) {
    return MakeRect(parent, name, layout)->node->AddComponent<Image>();
  }

  Engine engine;

 private:
  int savedWidth = 0;
  int savedHeight = 0;
};

inline void ExpectVec2Near(const glm::vec2& actual, const glm::vec2& expected, float eps = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, eps) << "x of (" << actual.x << ", " << actual.y << ")";
  EXPECT_NEAR(actual.y, expected.y, eps) << "y of (" << actual.x << ", " << actual.y << ")";
}

#pragma once
#include <optional>
#include <vector>

#include <glm/glm.hpp>

// A rectangle on the screen in pixels, origin at the bottom-left corner.
struct PixelRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 Max() const { return min + size; }
  glm::vec2 Center() const { return min + size * 0.5f; }
  bool Overlaps(const PixelRect& other) const;  // share more than an edge
  bool Inside(glm::vec2 screen) const;          // within 0..screen on both axes
};

// Where a world label goes on the screen. It keeps a margin from the screen's edges and a gap
// from the interface's rectangles: a label too wide for the screen shrinks to fit, one that
// would cross an edge or lie under the interface slides the shortest way clear, and the
// farther it has to slide from its point in the world, the fainter it gets, until it is
// not shown at all. A label whose point is off the screen fades as the point leaves.
struct LabelRule {
  float margin = 6.0f;         // pixels from the screen's edges
  float gap = 3.0f;            // pixels from the interface's rectangles
  float fadeFrom = 1.5f;       // slide, in label heights, where fading starts
  float fadeTo = 4.0f;         // slide, in label heights, where it is gone
  float minHeightAt540 = 16.0f;  // smallest label height, pixels, on a screen 540 wide

  struct Placed {
    PixelRect rect;
    float alpha = 1.0f;  // above 0
  };
  // `wanted` is the label's rectangle around its point `anchor`; none: not shown.
  std::optional<Placed> Place(PixelRect wanted, glm::vec2 anchor, glm::vec2 screen,
                              const std::vector<PixelRect>& keepOut) const;

 private:
  bool Clear(const PixelRect& r, glm::vec2 screen, const std::vector<PixelRect>& keepOut) const;
  PixelRect KeepOnScreen(PixelRect r, glm::vec2 screen) const;
  std::optional<PixelRect> SlideClear(PixelRect r, glm::vec2 screen, const std::vector<PixelRect>& keepOut) const;
};

#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/LayoutLookup.h"

class Canvas;

// Scales the canvas on its node with the screen: a layout made for `referenceResolution`
// keeps its proportions on other screens.
class CanvasScaler : public Component {
  PEL_COMPONENT(CanvasScaler, Component)
  enum class ScreenMatchMode {
    matchWidthOrHeight = 0,  // blend of the width and height ratios, in log space
    expand = 1,              // the smaller ratio: the whole reference layout fits
    shrink = 2,              // the larger ratio: the layout fills the screen
  };

  glm::vec2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::matchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;  // 0 follows the width, 1 the height

  void OnEnable() override { Apply(); }

  void Apply();  // sets the scale factor of the canvas on this node from the Screen size
  // The scale factor for a screen; 1 for a reference of no size.
  static float ScaleFor(const glm::vec2& screen, const glm::vec2& reference, ScreenMatchMode mode, float match);

  void Reflect(FieldVisitor& v) override {
    v.Field("referenceResolution", referenceResolution);
    v.Field("screenMatchMode", screenMatchMode);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
  }

 private:
  friend class Canvas;
  // Whether Apply now would leave `scaleFactor` as it is: its settings and the screen as when
  // the scale was computed, and that scale already applied. The freeing of layout components
  // is the caller's to watch.
  bool KeptScaleHolds(float scaleFactor) const;

  struct ScaleInputs {
    int width = 0, height = 0;
    glm::vec2 reference{0.0f};
    ScreenMatchMode mode = ScreenMatchMode::matchWidthOrHeight;
    float match = 0.0f;
  };
  bool ScaleHolds() const;
  // The scale last computed and what it came from: a canvas refreshes on every query, the
  // screen and the settings rarely change.
  LayoutComponentMark mark;
  LayoutLookup<Canvas> canvasLookup;
  ScaleInputs scaledFor;
  float scale = 1.0f;
  bool scaleKnown = false;
};

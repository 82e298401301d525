#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/ui/RichText.h"
#include "engine/view/LabelRule.h"

class WorldText;
struct DrawnView;

// What a frame shows where, worked out without drawing, so headless runs know it too: the
// rectangles of the interface's visible elements, and every world label placed by the one
// label rule (LabelRule) at the frame's drawn camera. The renderer draws the labels where
// this puts them; anything else that shows a label in the world (a countdown over a pad)
// is a WorldText and is placed the same way. Labels are placed in the order they were
// enabled, each keeping clear of those placed before it as of the interface.
class ScreenLayout : public EngineSystem {
 public:
  static ScreenLayout* Get();  // the current engine's, or null

  struct HudElement {
    std::string name;  // of its node
    PixelRect rect;
  };
  struct Label {
    const WorldText* label = nullptr;  // valid until the scene next changes
    std::vector<TextRun> runs;         // sized in pixels
    PixelRect rect;
    float alpha = 1.0f;
  };

  void OnComponentEnabled(Component& component) override;
  void OnComponentDisabled(Component& component) override;

  // The visible interface elements, back to front.
  std::vector<HudElement> Hud() const;
  // The visible world labels, for an image of `screen` pixels seen from `view`.
  std::vector<Label> Labels(const DrawnView& view) const;
  std::vector<Label> Labels(glm::ivec2 screen) const;  // from the main camera; none without one

  LabelRule rule;

 private:
  std::vector<Ref<WorldText>> labels;  // enabled ones
};

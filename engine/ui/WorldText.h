#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/RichText.h"

// A text label in the 3D world, drawn facing the screen at its node's world position (aligned
// around that point), over the world, where the screen layout's label rule lets it stand
// (engine/view/ScreenLayout). Not hit-tested.
class WorldText : public Component {
  PEL_COMPONENT(WorldText, Component)
  std::string text;
  float fontSize = 1.0f;  // line height in world units; the node's scale applies on top
  glm::vec4 color{1.0f};
  TextAlignment alignment = TextAlignment::middleCenter;
  bool richText = true;
  // Never drawn shorter than this, in pixels on a screen 540 wide (wider screens scale it);
  // 0 leaves the smallest height to the label rule's.
  float minScreenHeight = 0.0f;

  const std::vector<TextRun>& Runs() const { return cache.Get(text, fontSize, richText); }

  void Reflect(FieldVisitor& v) override {
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("color", color);
    v.Field("alignment", alignment);
    v.Field("richText", richText);
    v.Field("minScreenHeight", minScreenHeight);
  }

 private:
  mutable RichText::Cache cache;
};

#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/RichText.h"

// A text label in the 3D world, drawn at its node's world position (aligned around that
// point) and, with faceCamera, turned to face the camera; otherwise it lies in the node's
// x-y plane. Not hit-tested.
class WorldText : public Component {
  PEL_COMPONENT(WorldText, Component)
  std::string text;
  float fontSize = 1.0f;  // line height in world units; the node's scale applies on top
  glm::vec4 color{1.0f};
  TextAlignment alignment = TextAlignment::middleCenter;
  bool faceCamera = true;
  bool richText = true;

  const std::vector<TextRun>& Runs() const { return cache.Get(text, fontSize, richText); }

  void Reflect(FieldVisitor& v) override {
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("color", color);
    v.Field("alignment", alignment);
    v.Field("faceCamera", faceCamera);
    v.Field("richText", richText);
  }

 private:
  mutable RichText::Cache cache;
};

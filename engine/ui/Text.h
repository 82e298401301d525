#pragma once
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

// A label on a canvas, laid out in its rectangle. With richText the markup of RichText
// applies ("<br>", "<size=60%>...</size>").
class Text : public Graphic {
  PEL_COMPONENT(Text)
  std::string text;
  float fontSize = 36.0f;  // line height in canvas units; the node's scale applies on top
  TextAlignment alignment = TextAlignment::middleCenter;
  bool richText = true;

  const std::vector<TextRun>& Runs() const { return cache.Get(text, fontSize, richText); }

  void Reflect(FieldVisitor& v) override {
    Graphic::Reflect(v);
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("alignment", alignment);
    v.Field("richText", richText);
  }

 private:
  mutable RichText::Cache cache;
};

#pragma once
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

// A label on a canvas, laid out in its rectangle. With richText the markup of RichText
// applies ("<br>", "<size=60%>...</size>"). With wrap, lines break between words where they
// would run past the rectangle's width; with bestFit, a text too big for its rectangle is
// drawn smaller, down to minFontSize, until it fits (it never grows).
class Text : public Graphic {
  PEL_COMPONENT(Text, Graphic)
  std::string text;
  float fontSize = 36.0f;  // line height in canvas units; the node's scale applies on top
  TextAlignment alignment = TextAlignment::middleCenter;
  bool richText = true;
  bool wrap = false;
  bool bestFit = false;
  float minFontSize = 12.0f;  // the smallest size best fit goes to

  const std::vector<TextRun>& Runs() const { return cache.Get(text, fontSize, richText); }

  void Reflect(FieldVisitor& v) override {
    Graphic::Reflect(v);
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("alignment", alignment);
    v.Field("richText", richText);
    v.Field("wrap", wrap);
    v.Field("bestFit", bestFit);
    v.Field("minFontSize", minFontSize);
  }

 private:
  mutable RichText::Cache cache;
};

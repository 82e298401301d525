#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"

// A sprite drawn over its rectangle, tinted by `color`. A filled image shows only the share
// `fillAmount` of itself, cut horizontally, vertically or as a pie.
class Image : public Graphic {
  PEL_COMPONENT(Image, Graphic)
  enum class Type { simple = 0, filled = 1 };
  enum class FillMethod { horizontal = 0, vertical = 1, radial360 = 2 };

  std::string sprite;  // name of the picture; empty draws a plain rectangle of the colour
  Type imageType = Type::simple;
  FillMethod fillMethod = FillMethod::horizontal;
  // Where the fill starts: horizontal 0 left, 1 right; vertical 0 bottom, 1 top;
  // radial 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  float fillAmount = 1.0f;   // 0..1; values outside are clamped
  bool fillClockwise = true; // radial only
  bool preserveAspect = false;

  // The visible part as a triangle fan around its first point, in coordinates of the rect
  // (0..1 on both axes; they serve as the texture coordinates too). Empty when nothing shows.
  std::vector<glm::vec2> FillShape() const;
  // The rectangle to draw the sprite in, in the node's space: the rect itself, or with
  // preserveAspect the largest part of it with the sprite's proportions, placed by the pivot.
  LocalRect DrawRect(const glm::vec2& spritePixelSize) const;

  void Reflect(FieldVisitor& v) override {
    Graphic::Reflect(v);
    v.Field("sprite", sprite);
    v.Field("imageType", imageType);
    v.Field("fillMethod", fillMethod);
    v.Field("fillOrigin", fillOrigin);
    v.Field("fillAmount", fillAmount);
    v.Field("fillClockwise", fillClockwise);
    v.Field("preserveAspect", preserveAspect);
  }
};

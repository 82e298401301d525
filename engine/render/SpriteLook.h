#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/render/QuadBatch.h"

// Interface images have no picture files: a sprite's name says which flat shape stands in
// for it. Case does not matter; the first keyword found wins:
//   "ring"                             a ring (a joystick's base)
//   "circle", "knob", "dot", "coin"    a disc
//   "arrow", "pointer"                 a triangle pointing along +x
//   "pill", "bar"                      a rectangle with fully round ends
//   "square", "rect"                   a rectangle with sharp corners
//   anything else                      a rectangle with softly rounded corners
// A sprite whose name holds "button" also gets a darker lip below it, so it looks pressable.
// An image with no sprite is a plain rectangle.
struct SpriteLook {
  QuadBatch::Shape shape = QuadBatch::Shape::roundedRect;
  bool keepsSquare = false;  // drawn in the largest square of its rectangle
  bool hasLip = false;

  static SpriteLook Of(const std::string& sprite);
  // The corner radius (ring: thickness) for a rectangle of `size` canvas units.
  float RadiusFor(const std::string& sprite, glm::vec2 size) const;
};

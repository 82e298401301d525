#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/RichText.h"

class Font;

// One glyph placed in a text's own space (units of the text's sizes, y up).
struct GlyphQuad {
  glm::vec2 min{0.0f}, max{0.0f};
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};
};

// Lines of rich-text runs set in a font: each line as tall as its largest run, lines
// stacked downward, the block aligned inside a box (a point, for a box of no size).
class TextLayout {
 public:
  static std::vector<GlyphQuad> Arrange(Font& font, const std::vector<TextRun>& runs, TextAlignment alignment,
                                        glm::vec2 boxMin, glm::vec2 boxSize);
  static glm::vec2 Measure(Font& font, const std::vector<TextRun>& runs);  // width and height
};

/*
 * Places rich-text runs as glyph rectangles, working from lines down to single glyphs. SplitLines
 * groups neighbouring runs into lines for both Measure and Arrange, so the measured size and the
 * placed block agree on line heights. Arrange then walks a pen along each line, and PlaceRun moves
 * that pen on so the next run continues where the last one ended.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

#include "engine/render/Font.h"

namespace {

struct Line {
  float width = 0.0f;
  float height = 0.0f;
  size_t firstRun = 0, endRun = 0;
};

float RunWidth(Font& font, const TextRun& run) { return font.TextWidth(run.text) * run.size / font.LineHeight(); }

std::vector<Line> SplitLines(Font& font, const std::vector<TextRun>& runs) {
  std::vector<Line> lines;
  for (size_t i = 0; i < runs.size(); ++i) {
    // Only a change of line number starts a line, so runs must come in line order and a skipped
    // number leaves no blank line.
    if (lines.empty() || runs[i].line != runs[lines.back().firstRun].line) lines.push_back({0.0f, 0.0f, i, i});
    Line& line = lines.back();
    line.width += RunWidth(font, runs[i]);
    line.height = std::max(line.height, runs[i].size);
    line.endRun = i + 1;
  }
  return lines;
}

// Column and row of the alignment: 0 left/top, 1 centre/middle, 2 right/bottom.
int Column(TextAlignment a) { return static_cast<int>(a) % 3; }
int Row(TextAlignment a) { return static_cast<int>(a) / 3; }

// Kerning starts afresh in each run, since previous is zero until the first glyph is placed.
void PlaceRun(Font& font, const TextRun& run, glm::vec2& pen, std::vector<GlyphQuad>& out) {
  const float k = run.size / font.LineHeight();
  uint32_t previous = 0;
  for (size_t i = 0; i < run.text.size();) {
    const uint32_t c = Font::NextCodepoint(run.text, i);
    if (previous) pen.x += font.Kerning(previous, c) * k;
    const Font::Glyph& g = font.Get(c);
    // A glyph without a size, such as a space, only moves the pen.
    if (g.size.x > 0.0f) {
      const glm::vec2 lo = pen + g.offset * k;
      out.push_back({lo, lo + g.size * k, g.uvMin, g.uvMax});
    }
    pen.x += g.advance * k;
    previous = c;
  }
}

}  // namespace

glm::vec2 TextLayout::Measure(Font& font, const std::vector<TextRun>& runs) {
  glm::vec2 size(0.0f);
  for (const Line& line : SplitLines(font, runs)) {
    size.x = std::max(size.x, line.width);
    size.y += line.height;
  }
  return size;
}

std::vector<GlyphQuad> TextLayout::Arrange(Font& font, const std::vector<TextRun>& runs, TextAlignment alignment,
                                           glm::vec2 boxMin, glm::vec2 boxSize) {
  std::vector<GlyphQuad> quads;
  if (!font.IsLoaded()) return quads;
  const std::vector<Line> lines = SplitLines(font, runs);
  float blockHeight = 0.0f;
  for (const Line& line : lines) blockHeight += line.height;
  const float spare = boxSize.y - blockHeight;
  // With a box 100 high and a block of 40, the middle row starts 30 below the box's top. In a box
  // of no height spare is -40, so the block starts 20 above the point and is centred on it.
  float top = boxMin.y + boxSize.y - spare * 0.5f * float(Row(alignment));
  for (const Line& line : lines) {
    const float ascent = font.Ascent() * line.height / font.LineHeight();
    glm::vec2 pen(boxMin.x + (boxSize.x - line.width) * 0.5f * float(Column(alignment)), top - ascent);
    for (size_t r = line.firstRun; r < line.endRun; ++r) {
      // Smaller runs share the line's baseline.
      PlaceRun(font, runs[r], pen, quads);
    }
    top -= line.height;
  }
  return quads;
}

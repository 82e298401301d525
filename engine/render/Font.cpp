/*
 * Loads a TrueType font with stb_truetype and bakes its glyphs into one atlas as they are first
 * asked for. Load must succeed before real glyphs come out; Get then serves from the map or has
 * Bake render the glyph and Place find it room. TextWidth goes through Get, so even measuring can
 * bake glyphs and change the atlas, which TakeAtlasChanged then reports.
 */
#include "engine/render/Font.h"

#include <fstream>
#include <iterator>

#include "engine/core/Debug.h"
#include "engine/view/TextMetrics.h"

bool Font::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  fileData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) fileData.clear();
  if (fileData.empty() || !stbtt_InitFont(&info, fileData.data(), stbtt_GetFontOffsetForIndex(fileData.data(), 0))) {
    if (error) *error = "cannot read the font " + path;
    fileData.clear();
    return false;
  }
  int a = 0, d = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &a, &d, &gap);
  // Metrics are in font units with d negative: a = 1500 and d = -500 give scale 48 / 2000 = 0.024,
  // ascent 36 and descent -12.
  scale = bakeHeight / float(a - d);
  ascent = float(a) * scale;
  descent = float(d) * scale;
  atlas.assign(size_t(atlasSize) * atlasSize, 0);
  glyphs.clear();
  shelf = {1, 1};
  shelfHeight = 0;
  loaded = true;
  return true;
}

const Font::Glyph& Font::Get(uint32_t codepoint) {
  auto it = glyphs.find(codepoint);
  if (it != glyphs.end()) return it->second;
  if (!loaded) return glyphs[codepoint];
  // '?' is exempt from the lookup, or a font without it would recurse forever.
  if (codepoint != '?' && stbtt_FindGlyphIndex(&info, int(codepoint)) == 0) return glyphs[codepoint] = Get('?');
  return glyphs[codepoint] = Bake(codepoint);
}

Font::Glyph Font::Bake(uint32_t codepoint) {
  Glyph g;
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&info, int(codepoint), &advance, &bearing);
  g.advance = float(advance) * scale;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  // The edge value is 128 and falls to 0 over the 6 padding pixels, about 21.3 per pixel;
  // DistanceScale relies on the same numbers.
  unsigned char* sdf = stbtt_GetCodepointSDF(&info, scale, int(codepoint), padding, 128, 128.0f / float(padding),
                                              &w, &h, &xoff, &yoff);
  if (!sdf) return g;
  glm::ivec2 at;
  // Without room the glyph keeps its advance but stays blank, so the text keeps its spacing.
  if (Place(w, h, at)) {
    for (int row = 0; row < h; ++row)
      std::copy_n(sdf + row * w, w, atlas.begin() + (at.y + row) * atlasSize + at.x);
    g.size = {float(w), float(h)};
    // stb measures down from the baseline: yoff -40 and height 50 put the bottom edge at -10.
    g.offset = {float(xoff), -float(yoff + h)};
    g.uvMin = glm::vec2(at) / float(atlasSize);
    g.uvMax = glm::vec2(at + glm::ivec2(w, h)) / float(atlasSize);
    atlasChanged = true;
  }
  stbtt_FreeSDF(sdf, nullptr);
  return g;
}

// Shelves left to right, top to bottom, one pixel apart.
bool Font::Place(int w, int h, glm::ivec2& at) {
  if (shelf.x + w + 1 > atlasSize) {
    shelf = {1, shelf.y + shelfHeight + 1};
    shelfHeight = 0;
  }
  if (shelf.y + h + 1 > atlasSize || w + 2 > atlasSize) {
    if (!atlasFullTold) Debug::LogWarning("font atlas is full; further glyphs are left out");
    atlasFullTold = true;
    return false;
  }
  at = shelf;
  shelf.x += w + 1;
  shelfHeight = std::max(shelfHeight, h);
  return true;
}

float Font::Kerning(uint32_t left, uint32_t right) const {
  if (!loaded) return 0.0f;
  return float(stbtt_GetCodepointKernAdvance(&info, int(left), int(right))) * scale;
}

float Font::TextWidth(std::string_view text) {
  float width = 0.0f;
  uint32_t previous = 0;
  for (size_t i = 0; i < text.size();) {
    const uint32_t c = NextCodepoint(text, i);
    width += Get(c).advance + (previous ? Kerning(previous, c) : 0.0f);
    previous = c;
  }
  return width;
}

bool Font::TakeAtlasChanged() {
  const bool changed = atlasChanged;
  atlasChanged = false;
  return changed;
}

uint32_t Font::NextCodepoint(std::string_view s, size_t& i) { return TextMetrics::NextCodepoint(s, i); }

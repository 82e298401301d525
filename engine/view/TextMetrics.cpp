/*
 * Measures text from the font's own tables through stb_truetype. Measure splits runs into lines,
 * LineWidth decodes each run's UTF-8 and sums advances and kerning, and Impl holds the font with
 * widths scaled to a line height of 1. When the font cannot be loaded impl stays null, and
 * LineWidth falls back to a fixed width per character.
 */
#include "engine/view/TextMetrics.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <unordered_map>

#include <stb_truetype.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace {

constexpr float averageWidth = 0.62f;  // of a line height, for capitals and digits in a bold face

}  // namespace

struct TextMetrics::Impl {
  // The font info points into these bytes, so they must stay in place and unchanged while it is in
  // use.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float scale = 1.0f;  // font units to a line height of 1
  std::unordered_map<uint32_t, float> advances;

  bool Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) return false;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Descent is normally negative, so the difference is the full height: 1900 and -500 give
    // 1/2400, and an advance of 1200 becomes 0.5.
    scale = ascent > descent ? 1.0f / float(ascent - descent) : 1.0f;
    return true;
  }
  float Advance(uint32_t c) {
    auto it = advances.find(c);
    if (it != advances.end()) return it->second;
    int advance = 0, bearing = 0;
    const int glyph = stbtt_FindGlyphIndex(&info, int(c));
    // Glyph 0 means the font lacks the character; it then gets the width of a question mark.
    stbtt_GetGlyphHMetrics(&info, glyph ? glyph : stbtt_FindGlyphIndex(&info, '?'), &advance, &bearing);
    return advances.emplace(c, float(advance) * scale).first->second;
  }
  float Kerning(uint32_t a, uint32_t b) const { return float(stbtt_GetCodepointKernAdvance(&info, int(a), int(b))) * scale; }
};

// Bad bytes read as U+FFFD.
uint32_t TextMetrics::NextCodepoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  // Needs i < s.size(). At least this byte is consumed, so a loop over the text always ends.
  const uint8_t lead = byte(i++);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || lead >= 0xF8) return 0xFFFD;
  // The mask keeps the lead byte's payload bits. E2 82 AC has two extra bytes and mask 0x0F,
  // giving 2, then 0x82, then 0x20AC.
  uint32_t code = lead & (0x3F >> extra);
  for (; extra > 0; --extra) {
    // The byte that breaks the sequence is not consumed; the next call reads it as a new lead.
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    code = (code << 6) | (byte(i++) & 0x3F);
  }
  return code;
}

std::string TextMetrics::FontPath() { return Application::contentPath + "/" + fontFile; }

TextMetrics& TextMetrics::Shared() {
  static std::unique_ptr<TextMetrics> shared;
  // A changed content path replaces the object, so references from earlier calls must not be kept.
  // A failed load also records its path and is not retried.
  if (!shared || shared->loadedFrom != FontPath()) shared.reset(new TextMetrics(FontPath()));
  return *shared;
}

TextMetrics::TextMetrics(const std::string& path) : loadedFrom(path) {
  auto loaded = std::make_unique<Impl>();
  if (loaded->Load(path)) impl = loaded.release();
  else Debug::LogWarning("cannot read the font " + path + "; text is measured at an average width");
}

TextMetrics::~TextMetrics() { delete impl; }

float TextMetrics::LineWidth(std::string_view text) {
  float width = 0.0f;
  uint32_t previous = 0;
  for (size_t i = 0; i < text.size();) {
    const uint32_t c = NextCodepoint(text, i);
    if (!impl) width += averageWidth;
    else width += impl->Advance(c) + (previous ? impl->Kerning(previous, c) : 0.0f);
    previous = c;
  }
  return width;
}

glm::vec2 TextMetrics::Measure(const std::vector<TextRun>& runs) {
  glm::vec2 size(0.0f);
  float lineWidth = 0.0f, lineHeight = 0.0f;
  int line = runs.empty() ? 0 : runs.front().line;
  for (const TextRun& run : runs) {
    // Runs must come grouped by line. Sizes 1 and 2 on one line and 1 on the next give a height of
    // 2 + 1 = 3.
    if (run.line != line) {
      size = {std::max(size.x, lineWidth), size.y + lineHeight};
      lineWidth = lineHeight = 0.0f;
      line = run.line;
    }
    lineWidth += LineWidth(run.text) * run.size;
    lineHeight = std::max(lineHeight, run.size);
  }
  // The last line has no line change after it, so it is added here; no runs give zero.
  return {std::max(size.x, lineWidth), size.y + lineHeight};
}

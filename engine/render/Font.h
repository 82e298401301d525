#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <stb_truetype.h>

// A TrueType font turned into signed-distance glyphs in one single-channel atlas, so one
// bake draws crisp text, with an outline, at every size. Glyphs are baked on first use.
// Sizes here are in bake pixels; callers scale by their size / LineHeight().
class Font {
 public:
  static constexpr float bakeHeight = 48.0f;  // pixel height of a line at bake time
  static constexpr int padding = 6;           // distance-field reach around each glyph, pixels
  static constexpr int atlasSize = 1024;

  struct Glyph {
    glm::vec2 offset{0.0f};  // from the pen on the baseline to the image's bottom-left, y up
    glm::vec2 size{0.0f};    // of the image, pixels; zero for blank glyphs
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    float advance = 0.0f;
  };

  bool Load(const std::string& ttfPath, std::string* error);  // false with the reason
  bool IsLoaded() const { return loaded; }

  const Glyph& Get(uint32_t codepoint);  // a missing glyph comes out as '?'
  float Kerning(uint32_t left, uint32_t right) const;
  float Ascent() const { return ascent; }    // above the baseline
  float Descent() const { return descent; }  // below it, negative
  float LineHeight() const { return ascent - descent; }
  float TextWidth(std::string_view utf8);    // of one line, pixels

  // Distance in pixels per unit of the atlas value around its 0.5 edge level.
  static float DistanceScale() { return 255.0f * float(padding) / 128.0f; }
  const std::vector<uint8_t>& AtlasPixels() const { return atlas; }
  bool TakeAtlasChanged();  // true once after glyphs were added

  // Reads one UTF-8 character at `i` and moves past it; bad bytes read as U+FFFD.
  static uint32_t NextCodepoint(std::string_view text, size_t& i);

 private:
  Glyph Bake(uint32_t codepoint);
  bool Place(int w, int h, glm::ivec2& at);

  std::vector<unsigned char> fileData;
  stbtt_fontinfo info{};
  float scale = 1.0f;
  float ascent = 0.0f, descent = 0.0f;
  bool loaded = false;
  std::unordered_map<uint32_t, Glyph> glyphs;
  std::vector<uint8_t> atlas;
  glm::ivec2 shelf{1, 1};  // where the next glyph goes
  int shelfHeight = 0;
  bool atlasChanged = false;
  bool atlasFullTold = false;
};

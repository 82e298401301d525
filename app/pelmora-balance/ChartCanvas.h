#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <stb_truetype.h>

struct ChartColor {
  uint8_t r = 0, g = 0, b = 0;
};

// An RGB picture drawn with lines, dots, boxes and text, written as a PNG. Pixel (0, 0) is
// the top-left corner. Text needs a TrueType font; without one it is left out.
class ChartCanvas {
 public:
  ChartCanvas(int width, int height, ChartColor background);

  bool LoadFont(const std::string& ttfPath);  // false when the file is missing or not a font
  void Box(int x0, int y0, int x1, int y1, ChartColor color);  // filled, inclusive corners
  void Line(float x0, float y0, float x1, float y1, ChartColor color, float width = 1.0f, float opacity = 1.0f);
  void Dot(float x, float y, float radius, ChartColor color);
  // `anchor` 0 puts the text's left edge at x, 0.5 its middle, 1 its right edge; y is the baseline.
  void Text(float x, float y, const std::string& text, float pixels, ChartColor color, float anchor = 0.0f);
  bool WritePng(const std::string& path, std::string* error) const;

  int Width() const { return width; }
  int Height() const { return height; }

 private:
  void Blend(int x, int y, ChartColor color, float coverage);
  float TextWidth(const std::string& text, float scale) const;

  int width, height;
  std::vector<uint8_t> pixels;  // RGB rows, top first
  std::vector<unsigned char> fontData;
  stbtt_fontinfo font{};
  bool hasFont = false;
};

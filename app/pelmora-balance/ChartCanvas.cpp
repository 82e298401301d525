/*
 * A small software canvas that holds RGB pixels in memory, draws smooth shapes and text on them,
 * and saves them as a PNG. All drawing ends in Blend, which clips to the image and mixes the
 * colour in by coverage, so the shapes may reach past the edges. Text needs a successful LoadFont
 * first; without one it draws nothing.
 */
#include "app/pelmora-balance/ChartCanvas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stb_image_write.h>

ChartCanvas::ChartCanvas(int w, int h, ChartColor background) : width(w), height(h) {
  pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  // Box includes both corners, hence the - 1.
  Box(0, 0, w - 1, h - 1, background);
}

bool ChartCanvas::LoadFont(const std::string& ttfPath) {
  std::ifstream in(ttfPath, std::ios::binary);
  // stb_truetype keeps a pointer into these bytes instead of copying them, so they must stay in
  // place as long as the font is used.
  fontData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  hasFont = !fontData.empty() && stbtt_InitFont(&font, fontData.data(), stbtt_GetFontOffsetForIndex(fontData.data(), 0));
  return hasFont;
}

void ChartCanvas::Blend(int x, int y, ChartColor c, float coverage) {
  if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0.0f) return;
  // Callers may pass coverage above 1 for pixels well inside a shape. Mixing 40 into 255 at 0.5
  // gives 147.5, stored as 148.
  const float a = std::min(coverage, 1.0f);
  uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
  p[0] = static_cast<uint8_t>(std::lround(p[0] + (c.r - p[0]) * a));
  p[1] = static_cast<uint8_t>(std::lround(p[1] + (c.g - p[1]) * a));
  p[2] = static_cast<uint8_t>(std::lround(p[2] + (c.b - p[2]) * a));
}

void ChartCanvas::Box(int x0, int y0, int x1, int y1, ChartColor color) {
  for (int y = std::max(0, y0); y <= std::min(height - 1, y1); ++y)
    for (int x = std::max(0, x0); x <= std::min(width - 1, x1); ++x) Blend(x, y, color, 1.0f);
}

// Each pixel near the segment is covered by how close it lies to it: smooth edges at any width.
void ChartCanvas::Line(float x0, float y0, float x1, float y1, ChartColor color, float lineWidth, float opacity) {
  const float half = lineWidth * 0.5f;
  const int minX = static_cast<int>(std::floor(std::min(x0, x1) - half - 1)), maxX = static_cast<int>(std::ceil(std::max(x0, x1) + half + 1));
  const int minY = static_cast<int>(std::floor(std::min(y0, y1) - half - 1)), maxY = static_cast<int>(std::ceil(std::max(y0, y1) + half + 1));
  const float dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
  for (int y = std::max(0, minY); y <= std::min(height - 1, maxY); ++y)
    for (int x = std::max(0, minX); x <= std::min(width - 1, maxX); ++x) {
      const float px = static_cast<float>(x) + 0.5f - x0, py = static_cast<float>(y) + 0.5f - y0;
      // The position of the nearest point along the segment, 0 to 1. Clamping rounds the ends, and
      // a segment of zero length becomes a dot without a division by zero.
      const float t = length2 > 0.0f ? std::clamp((px * dx + py * dy) / length2, 0.0f, 1.0f) : 0.0f;
      const float distance = std::hypot(px - t * dx, py - t * dy);
      // At width 3, half is 1.5: a pixel centre 1 away is fully covered, one 1.7 away gets 0.3,
      // and from 2 on nothing. The cap comes before the opacity, or the core of a wide line would
      // turn out more opaque than asked.
      Blend(x, y, color, std::min(half + 0.5f - distance, 1.0f) * opacity);
    }
}

void ChartCanvas::Dot(float cx, float cy, float radius, ChartColor color) {
  for (int y = static_cast<int>(cy - radius - 1); y <= static_cast<int>(cy + radius + 1); ++y)
    for (int x = static_cast<int>(cx - radius - 1); x <= static_cast<int>(cx + radius + 1); ++x) {
      const float distance = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
      Blend(x, y, color, radius + 0.5f - distance);
    }
}

// Adds up the same advances that Text moves by, so anchored text ends where expected. It needs a
// loaded font, which Text checks first.
float ChartCanvas::TextWidth(const std::string& text, float scale) const {
  float w = 0.0f;
  for (unsigned char ch : text) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, ch, &advance, &bearing);
    w += static_cast<float>(advance) * scale;
  }
  return w;
}

void ChartCanvas::Text(float x, float y, const std::string& text, float pixelHeight, ChartColor color, float anchor) {
  if (!hasFont) return;
  const float scale = stbtt_ScaleForPixelHeight(&font, pixelHeight);
  // An anchor of 0 starts the text at x, 0.5 centres it and 1 ends it there: 40 pixels of text at
  // x = 92 with anchor 1 start at 52.
  float pen = x - TextWidth(text, scale) * anchor;
  for (unsigned char ch : text) {
    int w = 0, h = 0, ox = 0, oy = 0;
    unsigned char* glyph = stbtt_GetCodepointBitmap(&font, scale, scale, ch, &w, &h, &ox, &oy);
    // y is the baseline, and oy shifts up to the glyph's top row. The pen keeps its fraction and
    // is rounded only for placing, so rounding errors do not build up along the text.
    const int left = static_cast<int>(std::lround(pen)) + ox, top = static_cast<int>(std::lround(y)) + oy;
    for (int gy = 0; gy < h; ++gy)
      for (int gx = 0; gx < w; ++gx) Blend(left + gx, top + gy, color, glyph[gy * w + gx] / 255.0f);
    stbtt_FreeBitmap(glyph, nullptr);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, ch, &advance, &bearing);
    pen += static_cast<float>(advance) * scale;
  }
}

bool ChartCanvas::WritePng(const std::string& path, std::string* error) const {
  // stb returns 0 on failure. The row stride is width * 3 because rows are stored without padding.
  if (stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3) != 0) return true;
  if (error) *error = "cannot write the chart " + path;
  return false;
}

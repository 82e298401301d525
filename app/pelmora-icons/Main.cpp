// pelmora-icons DIR: draws the game's icon (a corn cob in its husk on the farm's yellow) as
// DIR/icon-192.png, DIR/icon-512.png and DIR/favicon.png (48 px). The build runs it for the
// web page's manifest and for the desktop install, so both show the same picture.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#define STB_IMAGE_WRITE_IMPLEMENTATION  // the web build compiles stb itself
#endif
#include <stb_image_write.h>

namespace {

struct Colour {
  float r, g, b;
};

constexpr Colour sky{0.992f, 0.816f, 0.361f};    // the page's yellow
constexpr Colour glow{1.0f, 0.906f, 0.604f};
constexpr Colour cob{0.965f, 0.725f, 0.102f};
constexpr Colour kernelEdge{0.820f, 0.545f, 0.059f};
constexpr Colour husk{0.298f, 0.686f, 0.227f};
constexpr Colour huskDark{0.212f, 0.533f, 0.165f};

Colour Mix(Colour a, Colour b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Inside an ellipse centred at (cx, cy) with half axes (ax, ay), turned by `turn` radians.
bool InEllipse(float x, float y, float cx, float cy, float ax, float ay, float turn) {
  const float c = std::cos(turn), s = std::sin(turn);
  const float u = ((x - cx) * c + (y - cy) * s) / ax, v = (-(x - cx) * s + (y - cy) * c) / ay;
  return u * u + v * v <= 1.0f;
}

// The picture at a point of the unit square, y down.
Colour Shade(float x, float y) {
  const float d = std::hypot(x - 0.5f, y - 0.45f);
  Colour c = Mix(glow, sky, std::min(1.0f, d / 0.6f));
  if (InEllipse(x, y, 0.5f, 0.43f, 0.165f, 0.31f, 0.0f)) {
    // Kernels: rows and columns of rounded cells over the cob.
    const float u = (x - 0.335f) / 0.33f * 5.0f, v = (y - 0.12f) / 0.62f * 9.0f;
    const float fu = u - std::floor(u) - 0.5f, fv = v - std::floor(v) - 0.5f;
    c = (fu * fu + fv * fv > 0.2f) ? kernelEdge : cob;
  }
  for (float side : {-1.0f, 1.0f}) {
    if (InEllipse(x, y, 0.5f + side * 0.13f, 0.66f, 0.09f, 0.27f, side * 0.42f)) c = side < 0 ? husk : huskDark;
  }
  if (InEllipse(x, y, 0.5f, 0.80f, 0.05f, 0.14f, 0.0f)) c = husk;
  return c;
}

std::vector<uint8_t> Draw(int size) {
  constexpr int samples = 4;  // per axis: smooth edges at every size
  std::vector<uint8_t> pixels(size_t(size) * size * 4);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      Colour sum{0, 0, 0};
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          const Colour c = Shade((px + (sx + 0.5f) / samples) / size, (py + (sy + 0.5f) / samples) / size);
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
        }
      }
      uint8_t* p = &pixels[(size_t(py) * size + px) * 4];
      const float n = samples * samples;
      p[0] = uint8_t(std::lround(sum.r / n * 255.0f));
      p[1] = uint8_t(std::lround(sum.g / n * 255.0f));
      p[2] = uint8_t(std::lround(sum.b / n * 255.0f));
      p[3] = 255;
    }
  }
  return pixels;
}

bool Write(const std::string& path, int size) {
  const std::vector<uint8_t> pixels = Draw(size);
  if (stbi_write_png(path.c_str(), size, size, 4, pixels.data(), size * 4)) return true;
  std::fprintf(stderr, "pelmora-icons: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pelmora-icons DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  const bool ok = Write(dir + "/icon-192.png", 192) && Write(dir + "/icon-512.png", 512) && Write(dir + "/favicon.png", 48);
  return ok ? 0 : 1;
}

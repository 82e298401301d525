/*
 * Turns pixels read from GL into PNG bytes in memory and can store them through FileStore. An
 * empty result is the encoder's only sign of failure, so WritePng reports bad sizes and failed
 * encoding with the same message.
 */
#include "engine/render/PngFile.h"

#include <cstring>

#include <stb_image_write.h>

#include "engine/platform/FileStore.h"

namespace {
// The encoder may deliver its output in several pieces, so each call appends.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgbaBottomUp, glm::ivec2 size) {
  const size_t row = static_cast<size_t>(size.x) * 4;
  if (size.x <= 0 || size.y <= 0 || rgbaBottomUp.size() != row * static_cast<size_t>(size.y)) return {};
  std::vector<uint8_t> flipped(rgbaBottomUp.size());
  // Reverses the row order: at height 3, output rows 0, 1, 2 come from input rows 2, 1, 0.
  for (int y = 0; y < size.y; ++y)
    std::memcpy(&flipped[row * static_cast<size_t>(y)], &rgbaBottomUp[row * static_cast<size_t>(size.y - 1 - y)], row);
  // Blending can leave partial alpha in the framebuffer, which would make the picture see-through.
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  std::vector<uint8_t> png;
  if (stbi_write_png_to_func(AppendBytes, &png, size.x, size.y, 4, flipped.data(), static_cast<int>(row)) == 0) return {};
  return png;
}

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgbaBottomUp, glm::ivec2 size, std::string* error) {
  const std::vector<uint8_t> png = EncodePng(rgbaBottomUp, size);
  if (png.empty()) {
    if (error) *error = "no image to write to " + path;
    return false;
  }
  std::string why;
  if (!FileStore::WriteDurably(path, png, &why)) {
    if (error) *error = "cannot write the screenshot " + path + " (" + why + ")";
    return false;
  }
  return true;
}

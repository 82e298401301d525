/*
 * Flips the image, forces it opaque in a copy and hands that to stb_image_write, so the caller's
 * pixels stay untouched.
 */
#include "engine/window/PngFile.h"

#include <cstring>

#include <stb_image_write.h>

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgbaBottomUp, glm::ivec2 size, std::string* error) {
  const size_t row = static_cast<size_t>(size.x) * 4;
  // The buffer must hold exactly width x height x 4 bytes: a 2x3 image has 8-byte rows and needs
  // 24. Row 0 of the copy then comes from row 2.
  if (size.x <= 0 || size.y <= 0 || rgbaBottomUp.size() != row * static_cast<size_t>(size.y)) {
    if (error) *error = "no image to write to " + path;
    return false;
  }
  std::vector<uint8_t> flipped(rgbaBottomUp.size());
  for (int y = 0; y < size.y; ++y)
    std::memcpy(&flipped[row * static_cast<size_t>(y)], &rgbaBottomUp[row * static_cast<size_t>(size.y - 1 - y)], row);
  // Alpha is every fourth byte, starting at index 3.
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  if (stbi_write_png(path.c_str(), size.x, size.y, 4, flipped.data(), static_cast<int>(row)) == 0) {
    if (error) *error = "cannot write the screenshot " + path;
    return false;
  }
  return true;
}

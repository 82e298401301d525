#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

// RGBA pixels read back from GL (bottom row first) as PNG bytes, top row first and fully
// opaque; empty when the pixels do not match the size.
std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgbaBottomUp, glm::ivec2 size);

// The same, written to a file path. False with the reason when the file cannot be written.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgbaBottomUp, glm::ivec2 size, std::string* error);

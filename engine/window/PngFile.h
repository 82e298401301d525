#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

// Writes RGBA pixels read back from GL (bottom row first) as a PNG, top row first and
// fully opaque. False with the reason when the file cannot be written.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgbaBottomUp, glm::ivec2 size, std::string* error);

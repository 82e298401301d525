#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/RichText.h"

// How wide and tall text comes out in the game's font, without drawing it: the advances
// and kerning of the font file the renderer draws with, read once. Without the file every
// character counts as an average width, so layout still works (and says so once).
class TextMetrics {
 public:
  static constexpr const char* fontFile = "fonts/DejaVuSans-Bold.ttf";  // under the content folder
  static std::string FontPath();
  static TextMetrics& Shared();  // of the font under the current content folder
  ~TextMetrics();
  TextMetrics(const TextMetrics&) = delete;
  TextMetrics& operator=(const TextMetrics&) = delete;

  // Width of one line for a line height of 1.
  float LineWidth(std::string_view utf8);
  // Width and height of rich-text runs in their own units (lines stacked, each as tall as its
  // largest run).
  glm::vec2 Measure(const std::vector<TextRun>& runs);
  // Reads one UTF-8 character at `i` and moves past it.
  static uint32_t NextCodepoint(std::string_view text, size_t& i);

 private:
  struct Impl;
  explicit TextMetrics(const std::string& path);
  Impl* impl = nullptr;
  std::string loadedFrom;
};

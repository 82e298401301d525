#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/RichText.h"

class Font;
class Text;

// Fits rich-text runs into a box: breaks lines between words at the box's width (wrap) and
// scales every size down until the block fits (best fit; never up, never below the least
// size). A word wider than the box keeps a line of its own.
class TextFit {
 public:
  struct Options {
    bool wrap = false;
    bool bestFit = false;
    float minSize = 0.0f;  // of the largest run, for best fit
  };

  static std::vector<TextRun> Runs(Font& font, const std::vector<TextRun>& runs, glm::vec2 box, const Options& options);
  static std::vector<TextRun> Wrap(Font& font, const std::vector<TextRun>& runs, float width);
  // What a canvas text draws: its runs fitted to its rectangle as its flags say.
  static std::vector<TextRun> ForText(Font& font, const Text& text);
};

#pragma once
#include <string>
#include <string_view>
#include <vector>

// Where a text sits in its rectangle (or around a label's point).
enum class TextAlignment {
  upperLeft = 0, upperCenter = 1, upperRight = 2,
  middleLeft = 3, middleCenter = 4, middleRight = 5,
  lowerLeft = 6, lowerCenter = 7, lowerRight = 8,
};

// A piece of one line drawn at one size. Every line has at least one run (an empty line has
// an empty one) so a renderer knows each line's height.
struct TextRun {
  std::string text;
  float size = 0.0f;  // in the text's units: canvas units for Text, world units for WorldText
  int line = 0;       // 0 for the first line
  bool operator==(const TextRun&) const = default;
};

// The rich-text markup of labels: "<br>" (or "<br/>") and '\n' break the line;
// "<size=N>" sets the size to N (also "Npx"), "<size=N%>" and "<size=Nem>" to a share of
// the base size, "<size=+N>"/"<size=-N>" add to the current size; "</size>" returns to the
// size before it. Tags are case-insensitive; anything else in angle brackets is text.
class RichText {
 public:
  static std::vector<TextRun> Parse(std::string_view text, float baseSize, bool rich = true);

  // Remembers the last parse so per-frame reads are cheap.
  class Cache {
   public:
    const std::vector<TextRun>& Get(const std::string& text, float baseSize, bool rich);

   private:
    std::string text;
    float baseSize = -1.0f;
    bool rich = true;
    bool valid = false;
    std::vector<TextRun> runs;
  };
};

#include "engine/render/TextFit.h"

#include <algorithm>
#include <string_view>

#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Text.h"

namespace {

constexpr int fitSteps = 10;       // halvings of the scale range: well under a pixel
constexpr float slack = 0.5f;      // canvas units a measure may run over from rounding

float Width(Font& font, std::string_view text, float size) { return font.TextWidth(text) * size / font.LineHeight(); }

// Words with the spaces after them: "Level 10 " -> "Level ", "10 ".
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    end = end == std::string_view::npos ? text.size() : text.find_first_not_of(' ', end);
    if (end == std::string_view::npos) end = text.size();
    words.push_back(text.substr(start, end - start));
    start = end;
  }
  return words;
}

std::string_view TrimEnd(std::string_view s) {
  const size_t last = s.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

void TrimLineEnd(std::vector<TextRun>& out) {
  if (!out.empty()) out.back().text = std::string(TrimEnd(out.back().text));
}

std::vector<TextRun> Scaled(const std::vector<TextRun>& runs, float k) {
  std::vector<TextRun> out = runs;
  for (TextRun& r : out) r.size *= k;
  return out;
}

float LargestSize(const std::vector<TextRun>& runs) {
  float largest = 0.0f;
  for (const TextRun& r : runs) largest = std::max(largest, r.size);
  return largest;
}

}  // namespace

// Greedy: a word goes on the current line when its inked part still fits, else it starts
// the next one. Runs keep their sizes; a new line starts with a run of its own.
std::vector<TextRun> TextFit::Wrap(Font& font, const std::vector<TextRun>& runs, float width) {
  std::vector<TextRun> out;
  int sourceLine = -1, line = -1;
  float x = 0.0f;
  for (const TextRun& run : runs) {
    if (run.line != sourceLine) {
      TrimLineEnd(out);
      sourceLine = run.line;
      out.push_back({"", run.size, ++line});
      x = 0.0f;
    } else {
      out.push_back({"", run.size, line});
    }
    for (std::string_view word : Words(run.text)) {
      if (x > 0.0f && x + Width(font, TrimEnd(word), run.size) > width + slack) {
        TrimLineEnd(out);
        out.push_back({"", run.size, ++line});
        x = 0.0f;
      }
      out.back().text += word;
      x += Width(font, word, run.size);
    }
  }
  TrimLineEnd(out);
  return out;
}

std::vector<TextRun> TextFit::Runs(Font& font, const std::vector<TextRun>& runs, glm::vec2 box, const Options& options) {
  auto layout = [&](float k) {
    std::vector<TextRun> scaled = k == 1.0f ? runs : Scaled(runs, k);
    return options.wrap ? Wrap(font, scaled, box.x) : scaled;
  };
  auto fits = [&](const std::vector<TextRun>& laid) {
    const glm::vec2 size = TextLayout::Measure(font, laid);
    return size.x <= box.x + slack && size.y <= box.y + slack;
  };
  std::vector<TextRun> full = layout(1.0f);
  const float largest = LargestSize(runs);
  if (!options.bestFit || largest <= 0.0f || !font.IsLoaded() || fits(full)) return full;
  // The largest scale that fits, between the least size and the full one.
  float lo = std::min(1.0f, options.minSize / largest), hi = 1.0f;
  for (int i = 0; i < fitSteps; ++i) {
    const float mid = (lo + hi) * 0.5f;
    (fits(layout(mid)) ? lo : hi) = mid;
  }
  return layout(lo);
}

std::vector<TextRun> TextFit::ForText(Font& font, const Text& text) {
  const std::vector<TextRun>& runs = text.Runs();
  if (!text.wrap && !text.bestFit) return runs;
  return Runs(font, runs, text.PixelAdjustedRect().size, {text.wrap, text.bestFit, text.minFontSize});
}

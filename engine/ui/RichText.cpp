/*
 * Turns a label's text into runs, each a stretch of one line at one size. Parse scans for newlines
 * and, when markup is on, for tags, and feeds text, breaks and tags to a RunBuilder, which tracks
 * the open sizes and the current line until Finish hands the runs over. Cache keeps the last
 * result and parses again when the text, base size or rich flag differs.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The size that "<size=VALUE>" asks for, or nothing when VALUE is not a size.
std::optional<float> SizeValue(std::string_view value, float base, float current) {
  std::string v = Lower(value);
  float scale = 0.0f;  // 0: an absolute size
  if (v.size() > 1 && v.back() == '%') {
    scale = base / 100.0f;
    v.pop_back();
  } else if (v.size() > 2 && v.ends_with("em")) {
    scale = base;
    v.resize(v.size() - 2);
  } else if (v.size() > 2 && v.ends_with("px")) {
    v.resize(v.size() - 2);
  }
  // A sign adds to the current size for plain and px values: at a current size of 36, "-4" gives
  // 32. With a base of 36, "+50%" is 50 * 0.36 = 18, whatever the current size.
  const bool relative = !v.empty() && (v[0] == '+' || v[0] == '-');
  char* end = nullptr;
  const float number = std::strtof(v.c_str(), &end);
  // The number must be finite and use up the whole value, so "12abc" and "inf" fail and their tag
  // stays text.
  if (v.empty() || end != v.c_str() + v.size() || !std::isfinite(number)) return std::nullopt;
  const float size = scale > 0.0f ? number * scale : number;
  return std::max(0.0f, relative && scale == 0.0f ? current + size : size);
}

class RunBuilder {
 public:
  RunBuilder(float base) : baseSize(base) { sizes.push_back(base); }

  void AddText(std::string_view s) {
    if (s.empty()) return;
    if (runs.empty() || runs.back().line != line || runs.back().size != sizes.back())
      runs.push_back({"", sizes.back(), line});
    runs.back().text += s;
  }
  void BreakLine() {
    EnsureLineHasRun();
    ++line;
  }
  // True when the tag was markup; otherwise the caller keeps it as text.
  bool Tag(std::string_view inner) {
    const std::string tag = Lower(inner);
    if (tag == "br" || tag == "br/" || tag == "br /") {
      BreakLine();
      return true;
    }
    if (tag == "/size") {
      // The base size stays at the bottom, so a surplus closing tag is swallowed without effect
      // and sizes.back() remains valid.
      if (sizes.size() > 1) sizes.pop_back();
      return true;
    }
    if (tag.starts_with("size=")) {
      std::optional<float> size = SizeValue(inner.substr(5), baseSize, sizes.back());
      if (!size) return false;
      sizes.push_back(*size);
      return true;
    }
    return false;
  }
  std::vector<TextRun> Finish() {
    EnsureLineHasRun();
    return std::move(runs);
  }

 private:
  void EnsureLineHasRun() {
    if (runs.empty() || runs.back().line != line) runs.push_back({"", sizes.back(), line});
  }

  float baseSize;
  std::vector<float> sizes;
  std::vector<TextRun> runs;
  int line = 0;
};

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, float baseSize, bool rich) {
  RunBuilder out(baseSize);
  size_t i = 0;
  while (i < text.size()) {
    const size_t stop = text.find_first_of(rich ? "\n<" : "\n", i);
    if (stop == std::string_view::npos) {
      out.AddText(text.substr(i));
      break;
    }
    out.AddText(text.substr(i, stop - i));
    if (text[stop] == '\n') {
      out.BreakLine();
      i = stop + 1;
      continue;
    }
    const size_t close = text.find('>', stop);
    // When Tag refuses, the scan resumes right behind the '<': in "a < b<br>c" the first try is "
    // b<br", yet the later break still counts.
    if (close != std::string_view::npos && out.Tag(text.substr(stop + 1, close - stop - 1))) {
      i = close + 1;
    } else {
      out.AddText(text.substr(stop, 1));  // a lone '<' or an unknown tag is text
      i = stop + 1;
    }
  }
  return out.Finish();
}

const std::vector<TextRun>& RichText::Cache::Get(const std::string& newText, float newSize, bool newRich) {
  if (!valid || newText != text || newSize != baseSize || newRich != rich) {
    runs = Parse(newText, newSize, newRich);
    text = newText;
    baseSize = newSize;
    rich = newRich;
    valid = true;
  }
  return runs;
}

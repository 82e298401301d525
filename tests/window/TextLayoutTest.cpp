/*
 * Checks text from markup to placed glyphs: parsing gives runs, wrapping and best fit change their
 * lines and sizes, and arranging turns them into quads inside a box. The fixture loads the real
 * font, so the checks measure results with small tolerances instead of comparing stored positions.
 * Most expected values come from a text size of 40, which is also the height of one line. The last
 * tests use the font class alone, for decoding UTF-8 and for a file that is not there.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/render/Font.h"
#include "engine/render/TextFit.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiRenderer.h"

namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::contentPath = PELMORA_CONTENT_DIR;
    std::string error;
    // A fatal failure in SetUp keeps the test body from running with no font.
    ASSERT_TRUE(font.Load(UiRenderer::FontPath(), &error)) << error;
  }
  struct Bounds {
    // Starts inside out so that the first quad sets both corners; with no quads it stays inside
    // out.
    glm::vec2 min{1e9f}, max{-1e9f};
  };
  static Bounds Extent(const std::vector<GlyphQuad>& quads) {
    Bounds b;
    for (const GlyphQuad& q : quads) {
      b.min = glm::min(b.min, q.min);
      b.max = glm::max(b.max, q.max);
    }
    return b;
  }
  std::vector<GlyphQuad> Arrange(const std::string& text, TextAlignment a, glm::vec2 min = {0, 0},
                                 glm::vec2 size = {400, 200}) {
    return TextLayout::Arrange(font, RichText::Parse(text, 40.0f), a, min, size);
  }
  Font font;
};

struct AlignmentCase {
  TextAlignment alignment;
  int column, row;  // 0 left/top, 1 centre, 2 right/bottom
};

TEST_F(TextLayoutTest, TheBlockSitsWhereItsAlignmentSays) {
  const AlignmentCase cases[] = {
      {TextAlignment::upperLeft, 0, 0},  {TextAlignment::upperCenter, 1, 0},  {TextAlignment::upperRight, 2, 0},
      {TextAlignment::middleLeft, 0, 1}, {TextAlignment::middleCenter, 1, 1}, {TextAlignment::middleRight, 2, 1},
      {TextAlignment::lowerLeft, 0, 2},  {TextAlignment::lowerCenter, 1, 2},  {TextAlignment::lowerRight, 2, 2},
  };
  for (const AlignmentCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    const Bounds b = Extent(Arrange("Money", c.alignment));
    // Each value is the gap between the text and one edge of the 400 x 200 box. The y axis points
    // up, so the top gap is measured from max.y.
    const float left = b.min.x, right = 400.0f - b.max.x, top = 200.0f - b.max.y, bottom = b.min.y;
    // The case's column picks the gap that should be small. For a centred block that is the
    // difference between the two side gaps, since each gap alone is large.
    const float h[3] = {left, std::abs(left - right), right};
    const float v[3] = {top, std::abs(top - bottom), bottom};
    EXPECT_LT(h[c.column], 6.0f);
    EXPECT_LT(v[c.row], 16.0f);
    // Glyph boxes reach out by the distance field's padding.
    const float padding = Font::padding * 40.0f / Font::bakeHeight;
    EXPECT_GE(left, -padding);
    EXPECT_GE(bottom, -padding);
  }
}

TEST_F(TextLayoutTest, BreaksStackLinesDownward) {
  const auto one = Arrange("AA", TextAlignment::upperLeft);
  const auto two = Arrange("A<br>A", TextAlignment::upperLeft);
  ASSERT_EQ(two.size(), 2u);
  // One line further down is 40 lower, because y grows upward.
  EXPECT_NEAR(two[1].max.y, two[0].max.y - 40.0f, 1e-3f);
  EXPECT_FLOAT_EQ(two[1].min.x, two[0].min.x);
  // The step between two letters is the advance, scaled from the font's own line height to 40.
  EXPECT_NEAR(one[1].min.x - one[0].min.x, font.Get('A').advance * 40.0f / font.LineHeight(), 1e-3f);
}

TEST_F(TextLayoutTest, ASizeTagScalesItsRun) {
  const Bounds big = Extent(Arrange("8", TextAlignment::lowerLeft));
  const Bounds small = Extent(Arrange("<size=50%>8</size>", TextAlignment::lowerLeft));
  EXPECT_NEAR((small.max - small.min).y, (big.max - big.min).y * 0.5f, 1.0f);
  // Each line is as tall as its own text: 20 for the half-size line plus 40 for the full one makes
  // 60.
  EXPECT_NEAR(TextLayout::Measure(font, RichText::Parse("<size=50%>8</size><br>8", 40.0f)).y, 60.0f, 1e-3f);
}

TEST_F(TextLayoutTest, AroundAPointTheCentreOfTheTextIsThePoint) {
  // A box of no size is just its corner, so the text has to spread evenly around (10, 20).
  const Bounds b = Extent(Arrange("$250", TextAlignment::middleCenter, {10, 20}, {0, 0}));
  EXPECT_NEAR((b.min.x + b.max.x) * 0.5f, 10.0f, 2.0f);
  EXPECT_NEAR((b.min.y + b.max.y) * 0.5f, 20.0f, 8.0f);
}

TEST_F(TextLayoutTest, SpacesTakeRoomButDrawNothing) {
  EXPECT_EQ(Arrange("a b", TextAlignment::upperLeft).size(), 2u);
  EXPECT_GT(font.TextWidth("a b"), font.TextWidth("ab"));
}

TEST_F(TextLayoutTest, MissingGlyphsShowAsAQuestionMark) {
  const Font::Glyph& missing = font.Get(0x10FFFD);
  const Font::Glyph& question = font.Get('?');
  EXPECT_EQ(missing.uvMin, question.uvMin);
  // Without this, two empty glyphs would also pass the comparison above.
  EXPECT_GT(question.size.x, 0.0f);
}

struct WrapCase {
  const char* text;
  float width;  // box width in units of the text's line height (40)
  std::vector<std::string> lines;
};

TEST_F(TextLayoutTest, WrapBreaksBetweenWordsAtTheBoxWidth) {
  const WrapCase cases[] = {
      {"Storage Production", 20.0f, {"Storage Production"}},
      {"Storage Production", 5.0f, {"Storage", "Production"}},
      {"Increase The Worker House Capacity", 8.0f, {"Increase The", "Worker House", "Capacity"}},
      {"Unbreakable", 1.0f, {"Unbreakable"}},  // a word wider than the box keeps its own line
      {"A<br>B C", 20.0f, {"A", "B C"}},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto runs = TextFit::Wrap(font, RichText::Parse(c.text, 40.0f), c.width * 40.0f);
    std::vector<std::string> lines;
    for (const TextRun& r : runs) {
      // Runs that share a line number are joined. The list has to grow before it is indexed, as a
      // run may open a new line.
      if (r.line >= int(lines.size())) lines.resize(size_t(r.line) + 1);
      lines[size_t(r.line)] += r.text;
    }
    EXPECT_EQ(lines, c.lines);
    // A single word may be wider than its box, as with a box of 40 for "Unbreakable", so the limit
    // is the larger of the box and the unwrapped text.
    EXPECT_LE(TextLayout::Measure(font, runs).x, std::max(c.width * 40.0f, font.TextWidth(c.text) * 40.0f / font.LineHeight()) + 0.5f);
  }
}

TEST_F(TextLayoutTest, BestFitShrinksUntilTheTextFitsButNeverGrowsOrPassesTheLeastSize) {
  const auto runs = RichText::Parse("Storage Production", 40.0f);
  const float natural = TextLayout::Measure(font, runs).x;
  // The height already suits one line of 40, so the width alone forces the shrinking, to about 40
  // * 0.6 = 24.
  const glm::vec2 box(natural * 0.6f, 40.0f);
  const auto fitted = TextFit::Runs(font, runs, box, {false, true, 10.0f});
  const glm::vec2 size = TextLayout::Measure(font, fitted);
  EXPECT_LE(size.x, box.x + 0.5f);
  EXPECT_GT(size.x, box.x * 0.95f) << "as large as still fits";
  EXPECT_EQ(TextFit::Runs(font, runs, {natural * 2.0f, 80.0f}, {false, true, 10.0f}), runs) << "room to spare: unchanged";
  // Nothing fits in a 1 x 1 box, so the size stops at the least allowed, 10, and the text
  // overflows.
  EXPECT_FLOAT_EQ(TextFit::Runs(font, runs, {1.0f, 1.0f}, {false, true, 10.0f}).front().size, 10.0f);
  // With wrap too, two lines at a larger size beat one tiny line.
  const auto wrapped = TextFit::Runs(font, runs, {natural * 0.6f, 90.0f}, {true, true, 10.0f});
  EXPECT_EQ(wrapped.back().line, 1);
  EXPECT_GT(wrapped.front().size, fitted.front().size);
}

TEST(FontTest, ReadsUtf8AndReplacesBadBytes) {
  // Sequences of one, two, three and four bytes, then 0xFF, which never occurs in UTF-8. For
  // example C3 A9 gives 3 * 64 + 0x29 = 0xE9.
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8C\xBD\xFF";
  std::vector<uint32_t> read;
  // The call moves i forward itself. It has to do so for a bad byte too, or this loop would never
  // end.
  for (size_t i = 0; i < text.size();) read.push_back(Font::NextCodepoint(text, i));
  EXPECT_EQ(read, (std::vector<uint32_t>{'a', 0xE9, 0x20AC, 0x1F33D, 0xFFFD}));
  // The first two bytes of a three-byte character: decoding must notice the end of the string and
  // not wait for the third.
  std::string cut = "\xE2\x82";
  size_t i = 0;
  EXPECT_EQ(Font::NextCodepoint(cut, i), 0xFFFDu);
}

TEST(FontTest, AMissingFontFileIsAnErrorNamingIt) {
  Font font;
  std::string error;
  EXPECT_FALSE(font.Load("/nonexistent/font.ttf", &error));
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
  EXPECT_TRUE(TextLayout::Arrange(font, RichText::Parse("x", 10.0f), TextAlignment::upperLeft, {}, {}).empty());
}

}  // namespace

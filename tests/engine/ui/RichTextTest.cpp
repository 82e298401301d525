/*
 * Checks how label text is split into runs, each with its own text, font size and line number,
 * first by calling the parser directly and then through the Text and WorldText components that use
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

namespace {

struct RichCase {
  const char* text;
  std::vector<TextRun> runs;
};

// The count is asserted first, so a wrong split stops here before the loop could read past the
// end.
void ExpectRuns(const std::vector<TextRun>& actual, const std::vector<TextRun>& expected, const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(actual[i].text, expected[i].text) << what << " run " << i;
    EXPECT_EQ(actual[i].line, expected[i].line) << what << " run " << i;
    EXPECT_NEAR(actual[i].size, expected[i].size, 1e-4f) << what << " run " << i;
  }
}

TEST(RichText, ParsesLineBreaksAndSizeTagsIntoRuns) {
  // Sizes start from a base of 40: 60% is 24, 0.5em is 20, and +5 inside size 20 is 25. A closing
  // tag returns to the size outside it, and one without an opening is dropped. Unknown or
  // malformed tags stay in the text, and an empty line still yields a run.
  const RichCase cases[] = {
      {"Equipe", {{"Equipe", 40, 0}}},
      {"", {{"", 40, 0}}},
      {"UNLOCK<br>AT RANK 3", {{"UNLOCK", 40, 0}, {"AT RANK 3", 40, 1}}},
      {"<size=60%>Learn</size><br>$1.0K", {{"Learn", 24, 0}, {"$1.0K", 40, 1}}},
      {"12/40\nfull", {{"12/40", 40, 0}, {"full", 40, 1}}},
      {"a<br><br/>b", {{"a", 40, 0}, {"", 40, 1}, {"b", 40, 2}}},
      {"x<br>", {{"x", 40, 0}, {"", 40, 1}}},
      {"<size=20>a<size=+5>b</size>c</size>d", {{"a", 20, 0}, {"b", 25, 0}, {"c", 20, 0}, {"d", 40, 0}}},
      {"<size=30px>a</size><size=0.5em>b", {{"a", 30, 0}, {"b", 20, 0}}},
      {"<SIZE=50%>x</Size>y", {{"x", 20, 0}, {"y", 40, 0}}},
      {"</size>x", {{"x", 40, 0}}},
      {"<size=60%><br>y", {{"", 24, 0}, {"y", 24, 1}}},
      {"<b>bold</b>", {{"<b>bold</b>", 40, 0}}},
      {"1 < 2 > 0", {{"1 < 2 > 0", 40, 0}}},
      {"<size=big>x", {{"<size=big>x", 40, 0}}},
      {"a<size=5", {{"a<size=5", 40, 0}}},
  };
  for (const RichCase& c : cases) ExpectRuns(RichText::Parse(c.text, 40.0f), c.runs, c.text);
}

TEST(RichText, PlainTextKeepsTagsButStillBreaksAtNewlines) {
  // With tags off, even <br> is ordinary text, and just the newline starts a new line.
  ExpectRuns(RichText::Parse("<size=50%>a</size><br>b\nc", 10.0f, false),
             {{"<size=50%>a</size><br>b", 10, 0}, {"c", 10, 1}}, "plain");
}

TEST(RichText, LabelsReparseWhenTheirTextOrSizeChanges) {
  Engine engine;
  auto* text = engine.CreateNode("Money")->AddComponent<Text>();
  text->fontSize = 50;
  text->text = "$10";
  ExpectRuns(text->Runs(), {{"$10", 50, 0}}, "first");
  // Runs has already been asked once, so a result kept from the first text would show up here.
  text->text = "UNLOCK<br>AT RANK 2";
  ExpectRuns(text->Runs(), {{"UNLOCK", 50, 0}, {"AT RANK 2", 50, 1}}, "changed text");
  text->fontSize = 20;
  ExpectRuns(text->Runs(), {{"UNLOCK", 20, 0}, {"AT RANK 2", 20, 1}}, "changed size");

  auto* label = engine.CreateNode("Price")->AddComponent<WorldText>();
  label->text = "12/40<br>x";
  // No size is set on the world label, and its runs come out at size 1.
  ExpectRuns(label->Runs(), {{"12/40", 1, 0}, {"x", 1, 1}}, "world label");
}

}  // namespace

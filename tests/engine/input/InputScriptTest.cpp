/*
 * Plays scripted pointer and key events through a running engine, and checks the messages given
 * for scripts that can't be used. The playback test writes a script to disk, loads it through
 * Input and compares the input state after each frame with a table. The malformed scripts go
 * straight to InputScript::Parse as strings, so their expected messages start with the name handed
 * to it, here s.jsonl. Messages are compared as whole strings, so a change of wording in the
 * parser has to be made here too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "tests/support/TestFiles.h"

namespace {

// Binary mode keeps line ends as given, so the one "\r\n" in the playback script reaches the
// loader unchanged on any platform. The stream is a temporary that closes at the end of its
// statement, so the text is on disk before the path is returned.
std::string WriteScript(const std::string& name, const std::string& text) {
  const auto path = test_files::FreshDir("input-script-" + name) / name;
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

// What Input must report once the frame has run. down, up and keyM hold for the one frame of the
// event, while held and position last until another event changes them.
struct FrameState {
  int frame;
  bool down, held, up;
  glm::vec2 position;
  bool keyM;
};

// Frame 6 releases and presses again, so down, held and up are true together, and the position is
// that of the press because the release gives none. The release in frame 8 has its own
// coordinates, which remain in frame 9.
TEST(InputScriptPlayback, EventsApplyAtTheStartOfTheirFrames) {
  const std::string path = WriteScript("playback.jsonl",
                                       "# a drag up the screen\n"
                                       "\n"
                                       "{\"frame\": 2, \"key\": \"M\"}\r\n"
                                       "{\"frame\": 3, \"pointer\": \"down\", \"x\": 270, \"y\": 300}\n"
                                       "{\"frame\": 4, \"pointer\": \"move\", \"x\": 270, \"y\": 400}\n"
                                       "   # indented comment\n"
                                       "{\"frame\": 6, \"pointer\": \"up\"}\n"
                                       "{\"frame\": 6, \"pointer\": \"down\", \"x\": 10.5, \"y\": 20}\n"
                                       "{\"frame\": 8, \"pointer\": \"up\", \"x\": 11, \"y\": 21}\n");
  Engine engine;
  ASSERT_EQ(Input::LoadScript(path), std::nullopt);
  // The file is gone before the first frame, so playback has to run from what LoadScript has
  // already read.
  std::filesystem::remove(path);
  const FrameState expected[] = {
      {1, false, false, false, {0, 0}, false},     {2, false, false, false, {0, 0}, true},
      {3, true, true, false, {270, 300}, false},   {4, false, true, false, {270, 400}, false},
      {5, false, true, false, {270, 400}, false},  {6, true, true, true, {10.5f, 20}, false},
      {7, false, true, false, {10.5f, 20}, false}, {8, false, false, true, {11, 21}, false},
      {9, false, false, false, {11, 21}, false},
  };
  for (const FrameState& e : expected) {
    engine.Frame(1.0f / 60.0f);
    ASSERT_EQ(Time::frameCount, e.frame);
    EXPECT_EQ(Input::GetPointerDown(), e.down) << "frame " << e.frame;
    EXPECT_EQ(Input::GetPointer(), e.held) << "frame " << e.frame;
    EXPECT_EQ(Input::GetPointerUp(), e.up) << "frame " << e.frame;
    EXPECT_EQ(Input::PointerPosition(), e.position) << "frame " << e.frame;
    // A scripted key is a full tap: in frame 2 GetKeyDown is true although GetKey is already
    // false.
    EXPECT_EQ(Input::GetKeyDown("M"), e.keyM) << "frame " << e.frame;
    EXPECT_FALSE(Input::GetKey("M")) << "frame " << e.frame;  // released within its frame
  }
}

struct BadScript {
  std::string text;
  std::string error;
};

TEST(InputScriptErrors, MalformedLinesAreReportedWithTheirLineNumber) {
  // Fifty thousand arrays opened and not closed: the parser has to come back with its ordinary
  // error however deep the nesting goes.
  const std::string deepLine = "{\"frame\": 1, \"pointer\": " + std::string(50000, '[') + "}";
  const BadScript cases[] = {
      {"{\"frame\": 1, \"key\": \"M\"}\nnot json", "s.jsonl:2: not valid JSON"},
      {"{\"frame\": 1, \"frame\": 2, \"key\": \"M\"}", "s.jsonl:1: at frame: the key \"frame\" is given twice in one object"},
      {"# comment\n\n{\"frame\": 1, \"key\": \"M\"", "s.jsonl:3: not valid JSON"},
      {"[1, 2]", "s.jsonl:1: expected one JSON object"},
      {"{\"key\": \"M\"}", "s.jsonl:1: missing \"frame\""},
      {"{\"frame\": 0, \"key\": \"M\"}", "s.jsonl:1: \"frame\" must be a whole number, 1 or more"},
      {"{\"frame\": 2.5, \"key\": \"M\"}", "s.jsonl:1: \"frame\" must be a whole number, 1 or more"},
      {"{\"frame\": \"3\", \"key\": \"M\"}", "s.jsonl:1: \"frame\" must be a whole number, 1 or more"},
      {"{\"frame\": 99999999999, \"key\": \"M\"}", "s.jsonl:1: \"frame\" must be a whole number, 1 or more"},
      {"{\"frame\": 9, \"key\": \"M\"}\n{\"frame\": 5, \"key\": \"M\"}",
       "s.jsonl:2: frame 5 comes after frame 9 of line 1; frames must not go backwards"},
      {"{\"frame\": 1}", "s.jsonl:1: needs \"key\" or \"pointer\""},
      {"{\"frame\": 1, \"key\": \"M\", \"pointer\": \"up\"}", "s.jsonl:1: a line holds either \"key\" or \"pointer\", not both"},
      {"{\"frame\": 1, \"key\": \"\"}", "s.jsonl:1: \"key\" must be a key name"},
      {"{\"frame\": 1, \"key\": 7}", "s.jsonl:1: \"key\" must be a key name"},
      {"{\"frame\": 1, \"key\": \"Mm\"}", "s.jsonl:1: unknown key \"Mm\" (letters, digits, F1 to F12, Escape, Space, Enter, Tab, Backspace, Left, Right, Up, Down)"},
      {"{\"frame\": 1, \"key\": \"F13\"}", "s.jsonl:1: unknown key \"F13\" (letters, digits, F1 to F12, Escape, Space, Enter, Tab, Backspace, Left, Right, Up, Down)"},
      {"{\"frame\": 1, \"key\": \"" + std::string(1 << 20, 'Q') + "\"}",
       "s.jsonl:1: unknown key \"QQQQQQQQQQQQQQQQQQQQQQQQ...\" (letters, digits, F1 to F12, Escape, Space, Enter, Tab, Backspace, Left, Right, Up, Down)"},
      {"{\"frame\": 1, \"key\": \"M\", \"x\": 1, \"y\": 1}", "s.jsonl:1: \"x\" and \"y\" belong to pointer events"},
      {"{\"frame\": 1, \"pointer\": \"drag\", \"x\": 1, \"y\": 1}",
       "s.jsonl:1: unknown pointer action \"drag\" (expected \"down\", \"move\" or \"up\")"},
      {"{\"frame\": 1, \"pointer\": \"down\"}", "s.jsonl:1: pointer \"down\" needs \"x\" and \"y\""},
      {"{\"frame\": 1, \"pointer\": \"move\", \"x\": 3}", "s.jsonl:1: \"x\" and \"y\" come together"},
      {"{\"frame\": 1, \"pointer\": \"down\", \"x\": \"3\", \"y\": 4}", "s.jsonl:1: \"x\" must be a number"},
      {"{\"frame\": 1, \"pointer\": \"up\"}", "s.jsonl:1: pointer \"up\" without a press before it"},
      {"{\"frame\": 1, \"pointer\": \"down\", \"x\": 1, \"y\": 1}\n{\"frame\": 2, \"pointer\": \"down\", \"x\": 1, \"y\": 1}",
       "s.jsonl:2: pointer \"down\" while it is already down (pressed on line 1)"},
      {"{\"frame\": 1, \"key\": \"M\", \"repeat\": 2}", "s.jsonl:1: unknown field \"repeat\""},
      {"{\"frame\": 1, \"pointer\": \"down\", \"x\": 1e300, \"y\": 4}", "s.jsonl:1: \"x\" must be a number"},
      {"{\"frame\": 1, \"pointer\": \"down\", \"x\": 1e999, \"y\": 4}", "s.jsonl:1: not valid JSON"},
      {deepLine.c_str(), "s.jsonl:1: not valid JSON"},
  };
  for (const BadScript& c : cases) {
    std::vector<ScriptedInput> events;
    // An event already in the list shows what a failure does to the caller's vector. In the case
    // with frame 9 and then 5 the first line is good by itself, yet the size must still be 1.
    events.push_back({});
    const auto error = InputScript::Parse(c.text, "s.jsonl", events);
    ASSERT_TRUE(error.has_value()) << c.text;
    EXPECT_EQ(*error, c.error) << c.text;
    EXPECT_EQ(events.size(), 1u) << "nothing is kept from a broken script: " << c.text;
  }
}

TEST(InputScriptErrors, AMissingFileIsNamedAndNothingPlays) {
  Engine engine;
  const auto error = Input::LoadScript("/nonexistent/moves.jsonl");
  // Stops the test here if there is no error, since reading an empty optional on the next line
  // would be undefined.
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, "/nonexistent/moves.jsonl: cannot open the input script (No such file or directory)");
}

}  // namespace

#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

// One scripted event: applied at the start of frame `frame` (Time::frameCount, the first
// frame is 1).
struct ScriptedInput {
  int frame = 1;
  int line = 0;  // where it came from, for messages
  InputEvent event;
};

// Scripted input: JSON lines, one event each.
//   {"frame": 10, "key": "M"}                          a press and release within frame 10
//   {"frame": 20, "pointer": "down", "x": 270, "y": 300}
//   {"frame": 21, "pointer": "move", "x": 270, "y": 400}
//   {"frame": 80, "pointer": "up"}                     "x"/"y" optional; the position stays
// Coordinates are screen pixels, origin bottom-left. Blank lines and lines whose first
// non-blank character is '#' are skipped. Frames never go backwards; a press comes before
// its release.
class InputScript {
 public:
  // Appends the events to `out`, all or none. nullopt on success, else
  // "SOURCE:LINE: what is wrong".
  static std::optional<std::string> Parse(std::string_view text, const std::string& sourceName,
                                          std::vector<ScriptedInput>& out);
  static std::optional<std::string> ParseFile(const std::string& path, std::vector<ScriptedInput>& out);
};

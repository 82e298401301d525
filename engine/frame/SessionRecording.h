#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"

// A played session written down so that another machine can play it again exactly: the seed,
// the screen, the data folder as it was at the start, the date the run began at, and then
// frame by frame how long each frame lasted and every input event a person (or a script)
// gave, in the form `--input` reads. Input the program makes itself (an autopilot) is left
// out; a replay with the same settings makes it again.
//
// The file is JSON lines. The first line is the header:
//   {"recording": 1, "seed": "7", "size": [540, 960], "autopilot": false,
//    "date": 638712345678900000, "files": {"Pelmora.dat": "<hex bytes>", ...}}
// then, in frame order:
//   {"frame": 1, "seconds": 0.016667}          this frame and the next ones last that long
//   {"frame": 9, "seconds": 0.0171, "size": [540, 900]}   ... on a screen of that size
//   {"frame": 10, "pointer": "down", "x": 270, "y": 300}  as in an --input script
//   {"frame": 12, "key": "M"}
//   {"frame": 600, "end": true}                the last frame played
// A recording cut short (the program was killed) ends at its last line's frame. A copy taken
// while the session goes on (the web page's download) is the file so far with its own end line.
struct SessionHeader {
  uint64_t seed = 1;
  glm::ivec2 size{540, 960};
  bool autopilot = false;
  int64_t dateTicks = 0;                               // local date at the start, 100 ns ticks
  std::map<std::string, std::vector<uint8_t>> files;  // the data folder's files by name
};

struct FrameLength {
  int frame = 1;      // from this frame on
  float seconds = 0;  // each frame lasts this long
  std::optional<glm::ivec2> size;
};

struct SessionRecording {
  SessionHeader header;
  std::vector<FrameLength> lengths;
  std::vector<ScriptedInput> events;
  int lastFrame = 0;

  float SecondsOf(int frame) const;                    // the length frame `frame` had
  std::optional<glm::ivec2> SizeAt(int frame) const;   // a screen size the frame changed to

  // nullopt on success, else "FILE:LINE: what is wrong".
  static std::optional<std::string> Read(const std::string& path, SessionRecording& out);
};

// Writes a recording as the session goes; each frame's lines reach the file before the next
// frame starts, so a killed run leaves a recording of everything up to the kill.
class SessionRecorder {
 public:
  SessionRecorder() = default;
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  bool Open(const std::string& path, const SessionHeader& header, std::string* error);  // false with the reason
  void BeginFrame(int frame, float seconds, glm::ivec2 size);  // before the frame runs
  void Input(int frame, const InputEvent& event);              // an event the frame applied
  void End(int lastFrame);                                     // the run ended after that frame
  // The recording as it stands, ended after `lastFrame` (the frames played so far), while the
  // session goes on recording. Nothing, with the reason in `error`, when it cannot be read back.
  std::optional<std::string> SoFar(int lastFrame, std::string* error);

 private:
  void WriteLine(const std::string& line);
  std::string path;
  std::FILE* file = nullptr;
  float lastSeconds = -1.0f;
  glm::ivec2 lastSize{-1, -1};
  bool pointerHeld = false;
  bool ended = false;
};

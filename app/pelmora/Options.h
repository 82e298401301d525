#pragma once
#include <optional>
#include <string>

// The command line of `pelmora`.
struct Options {
  bool headless = false;
  std::optional<int> frames;
  std::optional<double> seconds;
  std::string dataDir;
  unsigned long long seed = 1;
  int width = 540;
  int height = 960;
  std::string screenshot;
  std::string inputScript;
  std::string dumpState;
  std::string record;  // write the session to this file as it is played
  std::string replay;  // play a recorded session again, headless
  bool autopilot = false;
  bool verbose = false;

  int FrameLimit(float frameSeconds) const;  // -1: run until quit
};

// Parses argv; on a bad flag prints the reason and usage and returns the exit code 2.
// Returns 0 with `exitNow` set for --help.
int ParseOptions(int argc, char** argv, Options& options, bool& exitNow);

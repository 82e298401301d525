#include "app/pelmora/Options.h"

#include <cmath>
#include <cstdio>
#include <regex>

#include <CLI/CLI.hpp>

int Options::FrameLimit(float frameSeconds) const {
  if (frames) return *frames;
  if (seconds) return static_cast<int>(std::lround(*seconds / frameSeconds));
  return -1;
}

int ParseOptions(int argc, char** argv, Options& o, bool& exitNow) {
  exitNow = false;
  CLI::App app{"Pelmora: punch corn, carry it, sell it, grow the farm."};
  std::string size;
  app.add_flag("--headless", o.headless, "Run without a window");
  auto* frames = app.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  app.add_option("--seconds", o.seconds, "Stop after S seconds of game time")->check(CLI::NonNegativeNumber)->excludes(frames);
  app.add_option("--data-dir", o.dataDir, "Folder for saves and logs (default: the per-user data folder)");
  app.add_option("--seed", o.seed, "Seed of the random service");
  app.add_option("--size", size, "Window size WxH (default 540x960)");
  app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame (window build)");
  app.add_option("--input", o.inputScript, "Scripted pointer and key input (JSON lines)")->check(CLI::ExistingFile);
  app.add_option("--dump-state", o.dumpState, "Write the game state as JSON at exit");
  app.add_flag("--autopilot", o.autopilot, "Let the game play itself");
  app.add_flag("--verbose", o.verbose, "Also log each service's detail lines (haptic patterns)");
  try {
    app.parse(argc, argv);
    if (!size.empty()) {
      std::smatch m;
      if (!std::regex_match(size, m, std::regex(R"((\d{2,5})x(\d{2,5}))")))
        throw CLI::ValidationError("--size", "expected WxH, e.g. 540x960, got '" + size + "'");
      o.width = std::stoi(m[1]);
      o.height = std::stoi(m[2]);
    }
  } catch (const CLI::CallForHelp& e) {
    app.exit(e);
    exitNow = true;
    return 0;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "pelmora: %s\n\n%s", e.what(), app.help().c_str());
    exitNow = true;
    return 2;
  }
  return 0;
}

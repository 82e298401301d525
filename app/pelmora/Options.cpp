/*
 * Turns the command line into an Options value and tells the caller whether to go on. CLI11 fills
 * the fields and runs the validators during parse; the seed and the size arrive as text and are
 * converted afterwards, together with the check of flags that clash. A fault from either stage is
 * thrown as a CLI::ParseError, so one handler prints the reason with the help text. FrameLimit is
 * called later, once the length of a frame is known, to turn the requested run into a frame count.
 */
#include "app/pelmora/Options.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <regex>

#include <CLI/CLI.hpp>

#include "app/NumberText.h"

namespace {

constexpr double framesPerSecond = 60.0;  // the headless frame; a window run counts no more

// Seconds of game time whose frame count is a finite number that fits the frame counter.
const CLI::Validator gameSeconds(
    [](std::string& text) -> std::string {
      double seconds = 0.0;
      if (!NumberText::ReadDecimal(text, seconds) || !std::isfinite(seconds) || seconds < 0.0)
        return "expected a finite number of seconds, 0 or more, got '" + text + "'";
      // At 60 frames a second, 35791394 seconds make 2147483640 frames and fit; one second more
      // makes 2147483700 and is refused.
      if (std::round(seconds * framesPerSecond) > INT_MAX)
        return "at most " + std::to_string(static_cast<long long>(INT_MAX / framesPerSecond)) + " seconds";
      // To CLI11 an empty result means the value is accepted; any other text is the error message.
      return {};
    },
    "SECONDS");

// A frame count as digits only: CLI11 alone would take "0x10" and "+5".
const CLI::Validator wholeFrames(
    [](std::string& text) -> std::string {
      int frames = 0;
      if (!NumberText::ReadWhole(text, frames)) return "expected a whole number of frames, 0 to " + std::to_string(INT_MAX) + ", got '" + text + "'";
      return {};
    },
    "FRAMES");

// An empty path has to be refused here, because the program reads an empty string in Options as a
// flag that was not given.
const CLI::Validator notEmpty(
    [](std::string& text) -> std::string { return text.empty() ? "expected a path, got ''" : std::string(); }, "PATH");

}  // namespace

int Options::FrameLimit(float frameSeconds) const {
  if (frames) return *frames;
  if (!seconds) return -1;
  // Rounds because the float frame is slightly longer than 1/60: 10 seconds divide to about
  // 599.99997, which a plain cast would cut to 599 instead of 600.
  const double count = std::round(*seconds / static_cast<double>(frameSeconds));
  // Converting a double beyond the range of int is undefined, so the count is capped first.
  return count >= INT_MAX ? INT_MAX : static_cast<int>(count);
}

int ParseOptions(int argc, char** argv, Options& o, bool& exitNow) {
  exitNow = false;
  CLI::App app{"Pelmora: punch corn, carry it, sell it, grow the farm."};
  std::string size, seed;
  app.add_flag("--headless", o.headless, "Run without a window");
  auto* frames = app.add_option("--frames", o.frames, "Stop after N frames")->check(wholeFrames);
  app.add_option("--seconds", o.seconds, "Stop after S seconds of game time")->check(gameSeconds)->excludes(frames);
  app.add_option("--data-dir", o.dataDir, "Folder for saves and logs (default: the per-user data folder)")->check(notEmpty);
  auto* seedOption = app.add_option("--seed", seed, "Seed of the random service, 0 to 18446744073709551615 (default 1)");
  app.add_option("--size", size, "Window size WxH (default 540x960)");
  auto* screenshot = app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame (needs the window)")->check(notEmpty);
  app.add_option("--input", o.inputScript, "Scripted pointer and key input (JSON lines)")->check(CLI::ExistingFile);
  app.add_option("--dump-state", o.dumpState, "Write the game state as JSON at exit")->check(notEmpty);
  auto* autopilot = app.add_flag("--autopilot", o.autopilot, "Let the game play itself");
  auto* record = app.add_option("--record", o.record, "Write the session (seed, starting saves, input, frame lengths) to FILE")
                     ->check(notEmpty);
  // A recording brings its own seed, size, autopilot setting, input, saves and length, so the
  // flags that would set these are refused beside it. --dump-state and --verbose still combine
  // with it.
  app.add_option("--replay", o.replay, "Play a recorded session again, headless, to the frame it ended")
      ->check(CLI::ExistingFile)
      ->excludes(record)
      ->excludes(seedOption)
      ->excludes(autopilot)
      ->excludes(frames)
      ->excludes("--seconds")
      ->excludes("--input")
      ->excludes("--data-dir")
      ->excludes("--size")
      ->excludes(screenshot);
  app.add_flag("--verbose", o.verbose, "Also log each service's detail lines (haptic patterns)");
  try {
    app.parse(argc, argv);
    if (o.headless && screenshot->count() > 0)
      throw CLI::ValidationError("--screenshot", "a screenshot needs the window; it cannot be taken with --headless");
    // Asks for the count and not for empty text, so an empty --seed value is checked too; without
    // the flag the default in `o.seed` stays.
    if (seedOption->count() > 0 && !NumberText::ReadWhole(seed, o.seed))
      throw CLI::ValidationError("--seed", "expected a whole number from 0 to 18446744073709551615, got '" + seed + "'");
    if (!size.empty()) {
      std::smatch m;
      // At most five digits a side, so std::stoi below cannot overflow.
      if (!std::regex_match(size, m, std::regex(R"((\d{2,5})x(\d{2,5}))")))
        throw CLI::ValidationError("--size", "expected WxH, e.g. 540x960, got '" + size + "'");
      o.width = std::stoi(m[1]);
      o.height = std::stoi(m[2]);
    }
  } catch (const CLI::CallForHelp& e) {
    // CallForHelp is itself a ParseError, so its handler must stand before the general one, which
    // would return 2.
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

/*
 * Checks how a vibration record turns into a plain list of alternating on and off times in
 * milliseconds. The list starts with an on time, so amplitudes reduce to zero or not zero, and the
 * repeat index has no effect.
 */
#include <gtest/gtest.h>

#include "engine/platform/VibrationPattern.h"
#include "engine/platform/VibrationService.h"

namespace {

VibrationRecord Waveform(std::vector<std::int64_t> durations, std::vector<int> amplitudes, int repeat = -1) {
  return {VibrationRecord::Kind::waveform, std::move(durations), std::move(amplitudes), repeat, 0.0f};
}

// Neighbours of the same state add up: 40 and 20 on, then 10 and 10 off, become 60, 20. A record
// that starts with a pause gets a leading 0, so 10 off and 50 on become 0, 10, 50.
TEST(VibrationPatternTest, AmplitudesBecomeVibrationsAndPausesStartingWithAVibration) {
  struct Case {
    const char* name;
    VibrationRecord record;
    std::vector<int> pattern;
  };
  const Case cases[] = {
      {"one-shot", {VibrationRecord::Kind::oneShot, {40}, {170}, -1, 0.0f}, {40}},
      {"on off on", Waveform({40, 20, 30}, {255, 0, 100}), {40, 20, 30}},
      {"neighbours joined", Waveform({40, 20, 10, 10}, {255, 100, 0, 0}), {60, 20}},
      {"starts paused", Waveform({10, 50}, {0, 200}), {0, 10, 50}},
      {"repeat plays once", Waveform({30, 30}, {200, 0}, 0), {30, 30}},
      {"default amplitude vibrates", Waveform({25}, {-1}), {25}},
      {"empty", Waveform({}, {}), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(VibrationPattern(c.record), c.pattern) << c.name;
}

}  // namespace

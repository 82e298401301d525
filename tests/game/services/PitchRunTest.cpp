#include <gtest/gtest.h>

#include <cmath>

#include "game/services/PitchRun.h"

namespace {

float Semitones(float pitch) { return 12.0f * std::log2(pitch); }

// Repeats within the gap climb a major scale and hold at the top; a pause starts again.
TEST(PitchRun, QuickRepeatsClimbTheScaleToTheTopAndAPauseStartsAgain) {
  PitchRun run(0.3f, 4);
  struct Case {
    double at;
    float semitones;
  };
  for (const Case c : {Case{10.0, 0}, Case{10.2, 2}, Case{10.4, 4}, Case{10.6, 5}, Case{10.9, 7}, Case{11.1, 7},
                       Case{11.5, 0}, Case{11.6, 2}, Case{11.0, 0}}) {
    EXPECT_NEAR(Semitones(run.Next(c.at)), c.semitones, 1e-4f) << "at " << c.at;
  }
}

}  // namespace

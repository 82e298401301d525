/*
 * Turns the time between calls into a playback rate.
 */
#include "game/services/PitchRun.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int semitones[PitchRun::maxTop + 1] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21, 23, 24};
}

PitchRun::PitchRun(float _gap, int _top) : gap(_gap), top(std::clamp(_top, 0, maxTop)) {}

float PitchRun::Next(double now) {
  // A clock that went back restarts the run.
  const bool running = step >= 0 && now - last <= gap && now >= last;
  step = running ? std::min(step + 1, top) : 0;
  last = now;
  // Step 7 is 12 semitones up, so it returns 2.
  return static_cast<float>(std::pow(2.0, semitones[step] / 12.0));
}

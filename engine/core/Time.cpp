/*
 * Returns the shared clocks to their starting values, floats and doubles together, so the two sets
 * agree.
 */
#include "engine/core/Time.h"

void Time::Reset() {
  deltaTime = 0.0f;
  unscaledDeltaTime = 0.0f;
  timeScale = 1.0f;
  fixedDeltaTime = 0.02f;
  time = 0.0f;
  unscaledTime = 0.0f;
  realtimeSinceStartup = 0.0f;
  timeAsDouble = 0.0;
  unscaledTimeAsDouble = 0.0;
  realtimeSinceStartupAsDouble = 0.0;
  frameCount = 0;
  inFixedStep = false;
}

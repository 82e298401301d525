/*
 * Paces frames from a single stored start time: BeginFrame sets it and returns the time since the
 * previous one, and WaitForFrameEnd sleeps relative to it.
 */
#include "engine/frame/FramePacer.h"

#include <algorithm>
#include <thread>

void FramePacer::SetTargetRate(int framesPerSecond) { target = 1.0f / float(framesPerSecond > 0 ? framesPerSecond : 60); }

float FramePacer::BeginFrame() {
  const Clock::time_point now = Clock::now();
  const float elapsed = started ? std::chrono::duration<float>(now - frameStart).count() : target;
  frameStart = now;
  started = true;
  // After a stall of 2 seconds the caller gets 1/3, so the game slows down instead of leaping
  // ahead.
  return std::clamp(elapsed, 0.0f, longestFrame);
}

void FramePacer::WaitForFrameEnd() const {
  const auto due = frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(target));
  if (Clock::now() < due) std::this_thread::sleep_until(due);
}

float FramePacer::SecondsSinceFrameStart() const {
  if (!started) return longestFrame;
  return std::chrono::duration<float>(Clock::now() - frameStart).count();
}

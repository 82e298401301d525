#pragma once
#include <chrono>

// Holds the frame loop to a target rate by sleeping out what is left of each frame, and
// measures the real length of the frame that just ended.
class FramePacer {
 public:
  static constexpr float longestFrame = 1.0f / 3.0f;  // a stall never turns into a jump

  void SetTargetRate(int framesPerSecond);  // 0 or less: 60
  float TargetSeconds() const { return target; }
  float BeginFrame();  // seconds since the previous frame began, clamped; 1/target at first
  void WaitForFrameEnd() const;
  float SecondsSinceFrameStart() const;  // since the last BeginFrame; a long time before the first  // sleeps until one target frame has passed since BeginFrame

 private:
  using Clock = std::chrono::steady_clock;
  float target = 1.0f / 60.0f;
  Clock::time_point frameStart{};
  bool started = false;
};

/*
 * Checks the target frame length and the time step reported for a first frame and after a stall.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/frame/FramePacer.h"

namespace {

TEST(FramePacerTest, TheTargetIsTheFrameRateOrSixty) {
  FramePacer pacer;
  EXPECT_FLOAT_EQ(pacer.TargetSeconds(), 1.0f / 60.0f);
  pacer.SetTargetRate(30);
  EXPECT_FLOAT_EQ(pacer.TargetSeconds(), 1.0f / 30.0f);
  pacer.SetTargetRate(-1);
  EXPECT_FLOAT_EQ(pacer.TargetSeconds(), 1.0f / 60.0f);
}

TEST(FramePacerTest, TheFirstFrameIsOneTargetFrameLong) {
  FramePacer pacer;
  pacer.SetTargetRate(50);
  EXPECT_FLOAT_EQ(pacer.BeginFrame(), 0.02f);
}

TEST(FramePacerTest, AStallCountsAsAThirdOfASecondAtMost) {
  FramePacer pacer;
  pacer.BeginFrame();
  // Sleeping 400 ms exceeds the cap of about 333 ms, so the step is cut to longestFrame.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_FLOAT_EQ(pacer.BeginFrame(), FramePacer::longestFrame);
}

}  // namespace

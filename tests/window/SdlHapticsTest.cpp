/*
 * Checks how a vibration request is reduced to one rumble, a single strength held for a single
 * length of time, and that no hook is left behind when no rumble device opens. The two builders
 * make the requests, the table pairs each with the rumble it should give, and the parameterised
 * test runs once per row.
 */
#include <gtest/gtest.h>

#include "engine/platform/VibrationService.h"
#include "engine/window/SdlHaptics.h"

namespace {

VibrationRecord OneShot(std::int64_t ms, int amplitude) {
  return {VibrationRecord::Kind::oneShot, {ms}, {amplitude}, -1, 0.0f};
}

// Times and amplitudes pair up by index, and an amplitude of 0 is a pause.
VibrationRecord Waveform(std::vector<std::int64_t> ms, std::vector<int> amplitudes, int repeat = -1) {
  return {VibrationRecord::Kind::waveform, std::move(ms), std::move(amplitudes), repeat, 0.0f};
}

struct RumbleCase {
  const char* name;
  VibrationRecord record;
  float strength;
  std::uint32_t milliseconds;
};

class RumbleOf : public ::testing::TestWithParam<RumbleCase> {};

TEST_P(RumbleOf, IsTheLoudestStrengthFromTheFirstPulseToTheEndOfTheLast) {
  const SdlHaptics::Rumble r = SdlHaptics::RumbleOf(GetParam().record);
  EXPECT_NEAR(r.strength, GetParam().strength, 1e-4f);
  EXPECT_EQ(r.milliseconds, GetParam().milliseconds);
}

// The pause between two pulses counts, so 30 + 50 + 20 gives 100 ms, while the outer 60 and 90
// fall away and leave 30.
INSTANTIATE_TEST_SUITE_P(
    Requests, RumbleOf,
    ::testing::Values(RumbleCase{"OneShot", OneShot(40, 170), 170.0f / 255.0f, 40},
                      RumbleCase{"DeviceDefault", OneShot(25, -1), 0.75f, 25},
                      RumbleCase{"PulsePausePulse", Waveform({30, 50, 20}, {255, 0, 100}), 1.0f, 100},
                      RumbleCase{"LeadingAndTrailingPausesAreNotFelt", Waveform({60, 30, 90}, {0, 128, 0}),
                                 128.0f / 255.0f, 30},
                      RumbleCase{"OnlyPauses", Waveform({60, 30}, {0, 0}), 0.0f, 0},
                      RumbleCase{"ALoopIsFeltOnceAndNotForEver", Waveform({5000}, {200}, 0), 200.0f / 255.0f, 2000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SdlHaptics, WithoutARumbleDeviceNothingIsInstalled) {
  // Cleared first, so that a hook set by an earlier test cannot fail the last check.
  VibrationService::deviceHook = nullptr;
  SdlHaptics haptics;
  if (haptics.Open()) GTEST_SKIP() << "this machine has a rumble device";
  EXPECT_FALSE(haptics.IsOpen());
  EXPECT_FALSE(VibrationService::deviceHook);
}

}  // namespace

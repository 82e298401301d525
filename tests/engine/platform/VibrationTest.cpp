/*
 * Sends one-shots and waveforms to the local vibration service and compares three outcomes: the
 * log, the stored records and what the device hook receives. An accepted request reaches the
 * records and the hook even when its log line is turned off, while a refused one leaves only a
 * warning.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/platform/LocalVibrationService.h"

namespace {

class VibrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hook is static and captures this fixture, so TearDown must clear it before the fixture
    // is destroyed.
    VibrationService::deviceHook = [this](const VibrationRecord& r) { played.push_back(r); };
  }
  void TearDown() override { VibrationService::deviceHook = nullptr; }

  Engine engine;
  LocalVibrationService& vibration = *LocalVibrationService::Current();
  std::vector<VibrationRecord> played;
};

TEST_F(VibrationTest, OneShotsAndWaveformsAreLoggedRecordedAndHandedToTheDevice) {
  LogCapture capture;
  Debug::verbose = true;
  vibration.OneShot(40, 170);
  const std::array<std::int64_t, 2> timing{20, 40};
  const std::array<int, 2> amp{170, 140};
  // A repeat of -1 plays the pattern once; 1 repeats from the second segment, as indexes start at
  // zero.
  vibration.Waveform(timing, amp, -1);
  vibration.Waveform(timing, amp, 1);
  Debug::verbose = false;
  vibration.OneShot(50, 100);  // recorded, but its detail line is verbose only

  // Three lines for four requests, because the last one was made with verbose off.
  EXPECT_EQ(capture.lines, (std::vector<std::string>{"Haptics: one-shot 40 ms at 170",
                                                     "Haptics: waveform 20 ms at 170, 40 ms at 140, once",
                                                     "Haptics: waveform 20 ms at 170, 40 ms at 140, repeating from segment 1"}));
  ASSERT_EQ(vibration.Records().size(), 4u);
  // The references into Records() are read before any further request could add to the list.
  const VibrationRecord& shot = vibration.Records()[0];
  EXPECT_EQ(shot.kind, VibrationRecord::Kind::oneShot);
  EXPECT_EQ(shot.durations, (std::vector<std::int64_t>{40}));
  EXPECT_EQ(shot.amplitudes, (std::vector<int>{170}));
  const VibrationRecord& wave = vibration.Records()[1];
  EXPECT_EQ(wave.kind, VibrationRecord::Kind::waveform);
  EXPECT_EQ(wave.durations, (std::vector<std::int64_t>{20, 40}));
  EXPECT_EQ(wave.amplitudes, (std::vector<int>{170, 140}));
  EXPECT_EQ(wave.repeat, -1);
  EXPECT_EQ(played.size(), 4u);
}

TEST_F(VibrationTest, MalformedRequestsAreRefusedWithAWarning) {
  struct Case {
    std::vector<std::int64_t> ms;
    std::vector<int> amp;
    int repeat;
    const char* why;
  };
  // A repeat index equal to the number of segments is already outside, and an empty pattern is
  // refused even though its two lengths match.
  const Case waveforms[] = {
      {{20, 40}, {170}, -1, "needs as many amplitudes as durations"},
      {{}, {}, -1, "needs as many amplitudes as durations"},
      {{20}, {170}, 1, "repeat index 1 is outside the pattern"},
      {{20, -5}, {170, 140}, -1, "segment 1 has a negative duration"},
      {{20}, {300}, -1, "segment 0 has amplitude 300, not 0 to 255"},
  };
  LogCapture capture;
  for (const Case& c : waveforms) {
    vibration.Waveform(c.ms, c.amp, c.repeat);
    // The capture keeps earlier warnings and the first two cases share a text, so this check alone
    // cannot prove the second; the total below does.
    EXPECT_TRUE(capture.Contains(std::string("Haptics: waveform refused: ") + c.why)) << c.why;
  }
  // A one-shot needs a positive duration and an amplitude that is not zero, 255 at most; -1 is the
  // one negative value accepted. These four refusals and the five above make the 9 warnings.
  for (auto [ms, amp] : {std::pair<std::int64_t, int>{0, 100}, {50, 0}, {50, 256}, {50, -2}}) vibration.OneShot(ms, amp);
  EXPECT_EQ(capture.warnings.size(), 9u);
  EXPECT_TRUE(vibration.Records().empty());
  EXPECT_TRUE(played.empty());
  vibration.OneShot(30, -1);  // the device's default strength
  EXPECT_EQ(vibration.Records().size(), 1u);
}

TEST_F(VibrationTest, ANewEngineStartsWithNoRecords) {
  vibration.OneShot(60, 200);
  // The reference in the fixture stays in use, so the new engine must empty the existing service.
  Engine next;
  EXPECT_TRUE(vibration.Records().empty());
}

}  // namespace

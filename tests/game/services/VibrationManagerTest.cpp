/*
 * Checks what VibrationManager asks of the local vibration service, which keeps a record of each
 * request. A test resets GameMaster's statics, puts the manager on a node of a fresh engine, calls
 * Vibrate and compares the log line with the recorded pattern. The switched-off and unknown-value
 * cases expect no record at all.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/platform/LocalVibrationService.h"
#include "game/services/VibrationManager.h"
#include "game/state/GameMaster.h"

namespace {

// One row: a model and the record it must produce. Durations and amplitudes run in parallel, so
// {60, 40} with {200, 170} means 60 at strength 200, then 40 at 170.
struct PatternCase {
  TapticModel model;
  VibrationRecord::Kind kind;
  std::vector<std::int64_t> durations;
  std::vector<int> amplitudes;
};

class Patterns : public ::testing::TestWithParam<PatternCase> {};

TEST_P(Patterns, EachKindPlaysItsPattern) {
  const PatternCase c = GetParam();
  Engine engine;
  // The vibration switch is static and another test here turns it off, so without this reset a
  // case could stay silent.
  GameMaster::ResetStatics();
  auto* haptics = engine.CreateNode("Vibration")->AddComponent<VibrationManager>();
  LogCapture log;
  haptics->Vibrate(c.model);
  EXPECT_EQ(log.Count("vibrate"), 1);
  auto* device = LocalVibrationService::Current();
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(device->Records().size(), 1u);
  const VibrationRecord& r = device->Records()[0];
  EXPECT_EQ(r.kind, c.kind);
  EXPECT_EQ(r.durations, c.durations);
  EXPECT_EQ(r.amplitudes, c.amplitudes);
  EXPECT_EQ(r.repeat, -1);
}

using Kind = VibrationRecord::Kind;
// Warning and error chain the single strokes above them (60 at 200, 40 at 170, 20 at 140). Success
// pairs 20 with 170 and 40 with 140, so its row cannot be derived from the one-shots.
INSTANTIATE_TEST_SUITE_P(Table, Patterns,
                         ::testing::Values(PatternCase{TapticModel::heavy, Kind::oneShot, {60}, {200}},
                                           PatternCase{TapticModel::medium, Kind::oneShot, {40}, {170}},
                                           PatternCase{TapticModel::light, Kind::oneShot, {20}, {140}},
                                           PatternCase{TapticModel::success, Kind::waveform, {20, 40}, {170, 140}},
                                           PatternCase{TapticModel::warning, Kind::waveform, {60, 40}, {200, 170}},
                                           PatternCase{TapticModel::error, Kind::waveform, {60, 20}, {200, 140}}));

TEST(VibrationManager, StaysSilentAndUnloggedWhileSwitchedOff) {
  Engine engine;
  GameMaster::ResetStatics();
  GameMaster::vibration = false;
  auto* haptics = engine.CreateNode("Vibration")->AddComponent<VibrationManager>();
  LogCapture log;
  haptics->Vibrate(TapticModel::success);
  haptics->Vibrate(TapticModel::medium);
  EXPECT_EQ(log.Count("vibrate"), 0);
  EXPECT_TRUE(LocalVibrationService::Current()->Records().empty());
}

TEST(VibrationManager, AValueThatIsNoKindIsLoggedButDoesNotVibrate) {
  Engine engine;
  GameMaster::ResetStatics();
  auto* haptics = engine.CreateNode("Vibration")->AddComponent<VibrationManager>();
  LogCapture log;
  haptics->Vibrate(static_cast<TapticModel>(6));
  // The log line does not depend on a pattern being found: it is written although nothing reaches
  // the device.
  EXPECT_EQ(log.Count("vibrate"), 1);
  EXPECT_TRUE(LocalVibrationService::Current()->Records().empty());
}

}  // namespace

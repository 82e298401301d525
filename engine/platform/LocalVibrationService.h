#pragma once
#include <deque>

#include "engine/platform/VibrationService.h"

// Checks each request as a phone's vibration service would, writes one verbose log line for
// it ("Haptics: one-shot 40 ms at 170"), records it for tests and hands it to deviceHook.
// A malformed request is refused with a warning and not recorded.
class LocalVibrationService : public VibrationService {
 public:
  static constexpr size_t recordLimit = 1000;  // oldest records go first past this

  static LocalVibrationService* Current();  // the installed backend if it is this one

  void OneShot(std::int64_t milliseconds, int amplitude) override;
  void Waveform(std::span<const std::int64_t> milliseconds, std::span<const int> amplitudes, int repeat) override;
  void Reset() override { records.clear(); }

  const std::deque<VibrationRecord>& Records() const { return records; }

 private:
  void Accept(VibrationRecord record);
  std::deque<VibrationRecord> records;
};

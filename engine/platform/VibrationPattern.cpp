/*
 * Flattens a request into alternating times, using the length's parity to tell what comes next.
 */
#include "engine/platform/VibrationPattern.h"

#include "engine/platform/VibrationService.h"

std::vector<int> VibrationPattern(const VibrationRecord& record) {
  std::vector<int> pattern;
  for (size_t i = 0; i < record.durations.size(); ++i) {
    const bool on = record.kind == VibrationRecord::Kind::oneShot || i >= record.amplitudes.size() ||
                    record.amplitudes[i] != 0;
    const int ms = int(record.durations[i]);
    // Even length means a vibration is due. Durations {100, 50, 200} with amplitudes {255, 255, 0}
    // give {100}, then {150}, then {150, 200}.
    const bool nextIsVibration = pattern.size() % 2 == 0;
    if (pattern.empty() && !on) pattern = {0, ms};
    else if (!pattern.empty() && on != nextIsVibration) pattern.back() += ms;
    else pattern.push_back(ms);
  }
  return pattern;
}

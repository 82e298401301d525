#include "engine/web/WebHaptics.h"

#include <emscripten.h>

#include "engine/platform/VibrationService.h"

namespace WebHaptics {

// Alternating vibrate and pause lengths, starting with a vibration (0 ms if it starts paused),
// neighbours of the same kind joined.
std::vector<int> Pattern(const VibrationRecord& record) {
  std::vector<int> pattern;
  for (size_t i = 0; i < record.durations.size(); ++i) {
    const bool on = record.kind == VibrationRecord::Kind::oneShot || i >= record.amplitudes.size() ||
                    record.amplitudes[i] != 0;
    const bool wantOn = pattern.size() % 2 == 0;  // the next slot is a vibration
    if (!pattern.empty() && on != wantOn) pattern.back() += int(record.durations[i]);
    else if (pattern.empty() && !on) pattern.insert(pattern.end(), {0, int(record.durations[i])});
    else pattern.push_back(int(record.durations[i]));
  }
  return pattern;
}

void Install() {
  VibrationService::deviceHook = [](const VibrationRecord& record) {
    const std::vector<int> pattern = Pattern(record);
    if (pattern.empty()) return;
    EM_ASM({
      if (!navigator.vibrate) return;
      try { navigator.vibrate(Array.from(HEAP32.subarray($0 >> 2, ($0 >> 2) + $1))); } catch (e) {}
    }, pattern.data(), int(pattern.size()));
  };
}

}  // namespace WebHaptics

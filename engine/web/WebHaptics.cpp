/*
 * Install hooks the vibration service so that each record becomes a list of durations, copied out
 * of the heap for the browser.
 */
#include "engine/web/WebHaptics.h"

#include <emscripten.h>

#include <vector>

#include "engine/platform/VibrationPattern.h"
#include "engine/platform/VibrationService.h"

namespace WebHaptics {

void Install() {
  VibrationService::deviceHook = [](const VibrationRecord& record) {
    const std::vector<int> pattern = VibrationPattern(record);
    // An empty list would make navigator.vibrate cancel a running vibration.
    if (pattern.empty()) return;
    EM_ASM({
      if (!navigator.vibrate) return;
      try { navigator.vibrate(Array.from(HEAP32.subarray($0 >> 2, ($0 >> 2) + $1))); } catch (e) {}
    }, pattern.data(), int(pattern.size()));
  };
}

}  // namespace WebHaptics

/*
 * Maps each haptic kind to one pulse or to a two-step pattern, which Waveform writes into the
 * member arrays before passing them to the service.
 */
#include "game/services/VibrationManager.h"

#include "engine/core/Debug.h"
#include "engine/platform/VibrationService.h"
#include "game/state/GameMaster.h"

PEL_REGISTER_COMPONENT(VibrationManager);

void VibrationManager::Awake() { _instance = this; }

void VibrationManager::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void VibrationManager::ResetStatics() { _instance = nullptr; }

void VibrationManager::Vibrate(TapticModel model) {
  // Read on every call, so switching the setting takes effect with the next request.
  if (!GameMaster::vibration) return;
  Debug::Log("vibrate");
  switch (model) {
    case TapticModel::heavy: VibrationService::Get().OneShot(60, 200); break;
    case TapticModel::medium: VibrationService::Get().OneShot(40, 170); break;
    case TapticModel::light: VibrationService::Get().OneShot(20, 140); break;
    // Durations come first, then amplitudes: 20 ms at 170, followed by 40 ms at 140.
    case TapticModel::success: Waveform(20, 40, 170, 140); break;
    case TapticModel::warning: Waveform(60, 40, 200, 170); break;
    case TapticModel::error: Waveform(60, 20, 200, 140); break;
    default: break;  // not a kind: nothing plays
  }
}

void VibrationManager::Waveform(int64_t first, int64_t second, int firstAmp, int secondAmp) {
  timing[0] = first;
  timing[1] = second;
  amp[0] = firstAmp;
  amp[1] = secondAmp;
  VibrationService::Get().Waveform(timing, amp, -1);
}

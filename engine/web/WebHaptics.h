#pragma once

// Plays accepted vibration requests through navigator.vibrate where the browser has it, as
// on/off patterns (engine/platform/VibrationPattern): the browser's motor has no amplitude.
namespace WebHaptics {

void Install();  // sets VibrationService::deviceHook

}  // namespace WebHaptics

#pragma once
#include <vector>

struct VibrationRecord;

// Plays accepted vibration requests through navigator.vibrate where the browser has it.
// The browser's motor has no amplitude: a segment vibrates or pauses (amplitude 0), and a
// repeating waveform plays once, as the page cannot loop it.
namespace WebHaptics {

void Install();  // sets VibrationService::deviceHook
std::vector<int> Pattern(const VibrationRecord& record);  // navigator.vibrate's on/off milliseconds

}  // namespace WebHaptics

#pragma once
#include <vector>

struct VibrationRecord;

// A request as the on/off milliseconds of a motor without amplitude control (the browser's
// navigator.vibrate): vibrate, pause, vibrate, ..., starting with a vibration (0 ms when the
// request starts with a pause), neighbours of the same kind joined. Amplitude 0 is a pause;
// a repeating waveform comes out once.
std::vector<int> VibrationPattern(const VibrationRecord& record);

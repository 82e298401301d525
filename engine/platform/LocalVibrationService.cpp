/*
 * Validates vibration requests, logs them and keeps a bounded history. OneShot and Waveform each
 * do their own checks, and what passes becomes a VibrationRecord stamped with unscaled time. Both
 * then meet in Accept, which stores the record before calling the hook.
 */
#include "engine/platform/LocalVibrationService.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace {

// Leaves `why` empty for a valid pattern. With 3 segments, repeat may be -1 (play once) or 0 to 2;
// 3 is refused.
bool ValidWaveform(std::span<const std::int64_t> ms, std::span<const int> amplitudes, int repeat, std::string& why) {
  if (ms.empty() || ms.size() != amplitudes.size()) why = "needs as many amplitudes as durations, at least one";
  else if (repeat < -1 || repeat >= static_cast<int>(ms.size())) why = fmt::format("repeat index {} is outside the pattern", repeat);
  // The test of `why` stops at the first fault, and also skips the loop when the sizes differ,
  // which would otherwise index past the end of amplitudes.
  for (size_t i = 0; why.empty() && i < ms.size(); ++i) {
    if (ms[i] < 0) why = fmt::format("segment {} has a negative duration", i);
    else if (amplitudes[i] < 0 || amplitudes[i] > 255) why = fmt::format("segment {} has amplitude {}, not 0 to 255", i, amplitudes[i]);
  }
  return why.empty();
}

}  // namespace

LocalVibrationService* LocalVibrationService::Current() {
  return dynamic_cast<LocalVibrationService*>(&VibrationService::Get());
}

void LocalVibrationService::OneShot(std::int64_t milliseconds, int amplitude) {
  // Amplitude 0 is refused here although a waveform segment may have it, where it can serve as a
  // pause.
  if (milliseconds <= 0 || amplitude == 0 || amplitude < -1 || amplitude > 255) {
    Debug::LogWarning(fmt::format("Haptics: one-shot of {} ms at {} refused: the duration must be above 0 and the "
                                  "amplitude 1 to 255 (or -1)", milliseconds, amplitude));
    return;
  }
  Debug::LogVerbose(fmt::format("Haptics: one-shot {} ms at {}", milliseconds, amplitude));
  Accept({VibrationRecord::Kind::oneShot, {milliseconds}, {amplitude}, -1, Time::unscaledTime});
}

void LocalVibrationService::Waveform(std::span<const std::int64_t> milliseconds, std::span<const int> amplitudes,
                                     int repeat) {
  std::string why;
  if (!ValidWaveform(milliseconds, amplitudes, repeat, why)) {
    Debug::LogWarning("Haptics: waveform refused: " + why);
    return;
  }
  std::string segments;
  for (size_t i = 0; i < milliseconds.size(); ++i)
    segments += fmt::format("{}{} ms at {}", i ? ", " : "", milliseconds[i], amplitudes[i]);
  Debug::LogVerbose(fmt::format("Haptics: waveform {}, {}", segments,
                         repeat < 0 ? std::string("once") : fmt::format("repeating from segment {}", repeat)));
  Accept({VibrationRecord::Kind::waveform, {milliseconds.begin(), milliseconds.end()},
          {amplitudes.begin(), amplitudes.end()}, repeat, Time::unscaledTime});
}

void LocalVibrationService::Accept(VibrationRecord record) {
  records.push_back(record);
  // Dropping from the front leaves the newest record at the back, which is the one the hook
  // receives.
  if (records.size() > recordLimit) records.pop_front();
  if (deviceHook) deviceHook(records.back());
}

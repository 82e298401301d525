#pragma once
#include <cstdint>

struct VibrationRecord;
struct _SDL_Haptic;

// Plays accepted vibration requests on the first SDL haptic device with rumble, through
// VibrationService::deviceHook. Without such a device nothing is installed and requests stay
// recorded only.
class SdlHaptics {
 public:
  // What one request becomes on a rumble motor, which has one strength and no pauses: the
  // loudest segment's strength over the time from the first pulse to the end of the last.
  struct Rumble {
    float strength = 0.0f;      // 0 to 1
    std::uint32_t milliseconds = 0;  // 0: nothing to play
  };
  static Rumble RumbleOf(const VibrationRecord& record);

  SdlHaptics() = default;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;
  ~SdlHaptics() { Close(); }

  bool Open();   // false when there is no device with rumble
  void Close();  // removes the hook
  bool IsOpen() const { return device != nullptr; }

 private:
  _SDL_Haptic* device = nullptr;
};

#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "game/services/TapticModel.h"

// Turns the haptic kinds into patterns of the device's vibration service (milliseconds and
// amplitudes 1 to 255), and stays silent while the player has switched vibration off.
class VibrationManager : public Component {
  PEL_COMPONENT(VibrationManager, Component)
  static inline VibrationManager* _instance = nullptr;  // set on creation

  std::array<int64_t, 2> timing{};  // two-step pattern durations, overwritten before each use
  std::array<int, 2> amp{};         // two-step pattern amplitudes

  void Awake() override;
  void OnDestroy() override;
  void Vibrate(TapticModel model);

  static void ResetStatics();  // tests

 private:
  void Waveform(int64_t first, int64_t second, int firstAmp, int secondAmp);
};

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

// One request to the vibration motor, as the local backend records it.
struct VibrationRecord {
  enum class Kind { oneShot, waveform };
  Kind kind = Kind::oneShot;
  std::vector<std::int64_t> durations;  // milliseconds per segment (one for a one-shot)
  std::vector<int> amplitudes;          // 1 to 255 (0 is a pause in a waveform, -1 the device default)
  int repeat = -1;                      // waveform segment to loop from; -1 plays once
  float time = 0.0f;                    // unscaled seconds since start-up
};

// The device's vibration service. One backend per process; a new Engine resets it.
class VibrationService {
 public:
  virtual ~VibrationService() = default;

  virtual void OneShot(std::int64_t milliseconds, int amplitude) = 0;
  // Segment i runs for milliseconds[i] at amplitudes[i]; `repeat` -1 plays the pattern once.
  virtual void Waveform(std::span<const std::int64_t> milliseconds, std::span<const int> amplitudes, int repeat) = 0;
  virtual void Reset() = 0;

  // Set by the window build to play accepted requests on a real device (SDL haptics); the
  // local backend calls it after recording each one.
  static inline std::function<void(const VibrationRecord&)> deviceHook;

  static VibrationService& Get();
  static void Install(std::unique_ptr<VibrationService> backend);
};

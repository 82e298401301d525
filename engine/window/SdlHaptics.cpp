/*
 * Reduces a vibration request to one strength and one duration, then plays it on the rumble device
 * held open here. Opening installs a hook in the vibration service that does this for each request
 * it receives; closing removes the hook before the device goes away.
 */
#include "engine/window/SdlHaptics.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/platform/VibrationPattern.h"
#include "engine/platform/VibrationService.h"

namespace {

constexpr float defaultStrength = 0.75f;  // amplitude -1: the device's own default
constexpr std::uint32_t longestRumble = 2000;  // a looping waveform is felt once, not for ever

float PeakStrength(const VibrationRecord& record) {
  int peak = 0;
  for (int amplitude : record.amplitudes) {
    // One negative amplitude decides the result at once, even if a louder one came before. An
    // empty list yields 0, which plays nothing.
    if (amplitude < 0) return defaultStrength;
    peak = std::max(peak, amplitude);
  }
  return std::min(peak, 255) / 255.0f;
}

}  // namespace

SdlHaptics::Rumble SdlHaptics::RumbleOf(const VibrationRecord& record) {
  const std::vector<int> pattern = VibrationPattern(record);
  // The pattern alternates pulse, pause, pulse...: a leading pause (an empty first pulse)
  // and a trailing pause are not felt.
  size_t first = pattern.size() > 1 && pattern[0] == 0 ? 2 : 0;
  // An even count ends on a pause, which is cut: {100, 50, 200, 300} gives 350 ms, with the inner
  // pause counted. {0, 100} leaves an empty range, so nothing plays.
  size_t end = pattern.size() % 2 == 0 && !pattern.empty() ? pattern.size() - 1 : pattern.size();
  long long total = 0;
  for (size_t i = first; i < end; ++i) total += std::max(pattern[i], 0);
  const float strength = PeakStrength(record);
  if (total <= 0 || strength <= 0.0f) return {};
  // The sum is kept in a wider type and capped before narrowing: 5000 ms becomes 2000.
  return {strength, static_cast<std::uint32_t>(std::min<long long>(total, longestRumble))};
}

bool SdlHaptics::Open() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return false;
  for (int i = 0; i < SDL_NumHaptics() && !device; ++i) {
    SDL_Haptic* candidate = SDL_HapticOpen(i);
    if (!candidate) continue;
    // A device is kept only if rumble is supported and initialises; others are closed and the
    // search goes on.
    if (SDL_HapticRumbleSupported(candidate) == SDL_TRUE && SDL_HapticRumbleInit(candidate) == 0) {
      device = candidate;
      break;
    }
    SDL_HapticClose(candidate);
  }
  if (!device) {
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return false;
  }
  Debug::Log(std::string("haptics: ") + SDL_HapticName(SDL_HapticIndex(device)));
  // The hook captures the device pointer itself, so it must not outlive the open device.
  SDL_Haptic* motor = device;
  VibrationService::deviceHook = [motor](const VibrationRecord& record) {
    const Rumble rumble = RumbleOf(record);
    if (rumble.milliseconds > 0) SDL_HapticRumblePlay(motor, rumble.strength, rumble.milliseconds);
  };
  return true;
}

void SdlHaptics::Close() {
  // No device means nothing to undo, since a failed open has already released the haptic
  // subsystem.
  if (!device) return;
  VibrationService::deviceHook = nullptr;
  SDL_HapticClose(device);
  device = nullptr;
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

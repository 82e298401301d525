/*
 * Gives access to one vibration backend per process, made by the first Get if none was installed;
 * Install destroys the backend it replaces.
 */
#include "engine/platform/VibrationService.h"

#include "engine/platform/LocalVibrationService.h"

namespace {
std::unique_ptr<VibrationService>& Slot() {
  static std::unique_ptr<VibrationService> backend;
  return backend;
}
}  // namespace

VibrationService& VibrationService::Get() {
  if (!Slot()) Slot() = std::make_unique<LocalVibrationService>();
  return *Slot();
}

void VibrationService::Install(std::unique_ptr<VibrationService> backend) { Slot() = std::move(backend); }

/*
 * Keeps the process's one backend and creates the local one on first use.
 */
#include "engine/platform/AttributionService.h"

#include "engine/platform/LocalAttributionService.h"

namespace {
std::unique_ptr<AttributionService>& Slot() {
  static std::unique_ptr<AttributionService> backend;
  return backend;
}
}  // namespace

AttributionService& AttributionService::Get() {
  if (!Slot()) Slot() = std::make_unique<LocalAttributionService>();
  return *Slot();
}

// The previous backend is destroyed here, so a reference from an earlier Get must not be used
// afterwards.
void AttributionService::Install(std::unique_ptr<AttributionService> backend) { Slot() = std::move(backend); }

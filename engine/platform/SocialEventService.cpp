/*
 * Keeps one app-event backend in a function-local static: Get creates the local one on demand, and
 * Install replaces it, which invalidates references obtained earlier.
 */
#include "engine/platform/SocialEventService.h"

#include "engine/platform/LocalSocialEventService.h"

namespace {
std::unique_ptr<SocialEventService>& Slot() {
  static std::unique_ptr<SocialEventService> backend;
  return backend;
}
}  // namespace

SocialEventService& SocialEventService::Get() {
  if (!Slot()) Slot() = std::make_unique<LocalSocialEventService>();
  return *Slot();
}

void SocialEventService::Install(std::unique_ptr<SocialEventService> backend) { Slot() = std::move(backend); }

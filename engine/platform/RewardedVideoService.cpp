/*
 * Holds the process's one video backend and relays its events to registered listeners. Get creates
 * the local backend on first use unless Install has filled the slot. Installing another destroys
 * the old backend along with its listener list, so listeners must register again.
 */
#include "engine/platform/RewardedVideoService.h"

#include <algorithm>

#include "engine/platform/LocalRewardedVideoService.h"

namespace {
std::unique_ptr<RewardedVideoService>& Slot() {
  static std::unique_ptr<RewardedVideoService> backend;
  return backend;
}
}  // namespace

const char* ShowResultName(ShowResult result) {
  switch (result) {
    case ShowResult::failed: return "failed";
    case ShowResult::skipped: return "skipped";
    case ShowResult::finished: return "finished";
  }
  return "unknown";
}

RewardedVideoListener::~RewardedVideoListener() {
  // Installed() rather than Get(), so that destroying a listener does not create a backend just to
  // leave it.
  if (RewardedVideoService* service = RewardedVideoService::Installed()) service->RemoveListener(*this);
}

RewardedVideoService& RewardedVideoService::Get() {
  if (!Slot()) Slot() = std::make_unique<LocalRewardedVideoService>();
  return *Slot();
}

RewardedVideoService* RewardedVideoService::Installed() { return Slot().get(); }

void RewardedVideoService::Install(std::unique_ptr<RewardedVideoService> backend) { Slot() = std::move(backend); }

void RewardedVideoService::Reset() { listeners.clear(); }

void RewardedVideoService::AddListener(RewardedVideoListener& listener) {
  if (std::find(listeners.begin(), listeners.end(), &listener) == listeners.end()) listeners.push_back(&listener);
}

void RewardedVideoService::RemoveListener(RewardedVideoListener& listener) {
  listeners.erase(std::remove(listeners.begin(), listeners.end(), &listener), listeners.end());
}

template <class F>
void RewardedVideoService::Notify(F&& call) {
  // Callbacks may add, remove or destroy listeners, so the loop walks a copy and looks each
  // pointer up in the live list before using it. With A and B registered, if A's callback deletes
  // B, B's destructor unregisters it and its stale pointer is skipped. One added meanwhile waits
  // for the next event.
  const auto present = listeners;
  for (RewardedVideoListener* l : present)
    if (std::find(listeners.begin(), listeners.end(), l) != listeners.end()) call(*l);
}

void RewardedVideoService::NotifyReady(const std::string& placementId) {
  Notify([&](RewardedVideoListener& l) { l.OnAdReady(placementId); });
}

void RewardedVideoService::NotifyError(const std::string& message) {
  Notify([&](RewardedVideoListener& l) { l.OnAdError(message); });
}

void RewardedVideoService::NotifyStarted(const std::string& placementId) {
  Notify([&](RewardedVideoListener& l) { l.OnAdStarted(placementId); });
}

void RewardedVideoService::NotifyFinished(const std::string& placementId, ShowResult result) {
  Notify([&](RewardedVideoListener& l) { l.OnAdFinished(placementId, result); });
}

/*
 * Simulates rewarded videos with two countdowns that Tick advances. Initialize starts the load
 * countdown, Tick turns its end into a ready video, Show starts playback, and Finish discards the
 * video and starts the reload countdown. Notifications are only queued by these steps; Tick
 * delivers them last, after moving the countdowns, so a handler sees the updated state.
 */
#include "engine/platform/LocalRewardedVideoService.h"

LocalRewardedVideoService* LocalRewardedVideoService::Current() {
  return dynamic_cast<LocalRewardedVideoService*>(RewardedVideoService::Installed());
}

void LocalRewardedVideoService::Reset() {
  // The assignment below also restores the public durations to their defaults and drops
  // notifications still queued.
  RewardedVideoService::Reset();
  *this = LocalRewardedVideoService();
}

void LocalRewardedVideoService::Initialize(const std::string& /*gameId*/, bool test) {
  if (initialized) return;
  initialized = true;
  testMode = test;
  loadLeft = readySeconds;
}

void LocalRewardedVideoService::Hear(const std::string& placementId) {
  heard.insert(placementId);
  if (ready && announced.insert(placementId).second) Queue([this, placementId] { NotifyReady(placementId); });
}

bool LocalRewardedVideoService::IsReady(const std::string& placementId) {
  Hear(placementId);
  return initialized && ready && !showing;
}

void LocalRewardedVideoService::Show(const std::string& placementId) {
  Hear(placementId);
  if (showing) {
    Queue([this] { NotifyError("a video is already showing"); });
    return;
  }
  const bool canShow = initialized && ready;
  if (!canShow || failNext) {
    // Queued here because Finish stays silent unless a show is running. failNext is consumed only
    // by a show that could have started.
    Queue([this, placementId] { NotifyFinished(placementId, ShowResult::failed); });
    if (canShow) {
      failNext = false;
      Finish(ShowResult::failed);  // a failed show uses up the loaded video
    }
    return;
  }
  showing = true;
  justShown = true;
  placement = placementId;
  // A skipped show still spans ticks: the first delivers started and clears justShown, the next
  // finds 0 seconds left and finishes it.
  secondsLeft = skipNext ? 0.0f : videoSeconds;
  endResult = skipNext ? ShowResult::skipped : ShowResult::finished;
  skipNext = false;
  Queue([this, placementId] { NotifyStarted(placementId); });
}

void LocalRewardedVideoService::Skip() {
  if (showing) Finish(ShowResult::skipped);
}

// Ends the show (or, for a failed show, only throws the loaded video away) and starts loading
// the next one. The finished callback of a real show is queued here.
void LocalRewardedVideoService::Finish(ShowResult result) {
  if (showing) {
    const std::string ended = placement;
    Queue([this, ended, result] { NotifyFinished(ended, result); });
  }
  showing = false;
  secondsLeft = 0.0f;
  ready = false;
  announced.clear();
  loadLeft = reloadSeconds;
}

void LocalRewardedVideoService::Tick(float unscaledSeconds) {
  if (showing && !justShown) {
    secondsLeft -= unscaledSeconds;
    if (secondsLeft <= 0.0f) Finish(endResult);
  }
  justShown = false;
  if (initialized && fill && !ready && !showing) {
    loadLeft -= unscaledSeconds;
    if (loadLeft <= 0.0f) {
      ready = true;
      // Every p is already in heard, so Hear inserts nothing there and the loop's iterators stay
      // valid.
      for (const std::string& p : heard) Hear(p);
    }
  }
  // Handlers may call back into the service (a new Show); their notifications wait a tick.
  std::vector<std::function<void()>> due;
  // Swapping first keeps the loop safe, since a handler that queues more would otherwise grow the
  // vector being walked.
  due.swap(pending);
  for (auto& notify : due) notify();
}

void LocalRewardedVideoService::SetFill(bool available) {
  fill = available;
  if (!available && ready && !showing) {
    ready = false;
    announced.clear();
  }
  if (available && !ready) loadLeft = reloadSeconds;
}

void LocalRewardedVideoService::FailNextShow() { failNext = true; }
void LocalRewardedVideoService::SkipNextShow() { skipNext = true; }

void LocalRewardedVideoService::ReportError(const std::string& message) {
  Queue([this, message] { NotifyError(message); });
}

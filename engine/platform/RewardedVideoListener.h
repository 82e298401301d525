#pragma once
#include "engine/core/TypeInfo.h"
#include <string>

enum class ShowResult { failed, skipped, finished };
const char* ShowResultName(ShowResult result);  // "failed", "skipped", "finished"

// Hears the rewarded-video service. Callbacks arrive on the main thread after Update, never
// inside the call that caused them. A listener leaves the service when it is destroyed.
class RewardedVideoListener {
  PEL_INTERFACE(RewardedVideoListener)

  RewardedVideoListener() = default;
  RewardedVideoListener(const RewardedVideoListener&) {}  // a copy is not registered
  RewardedVideoListener& operator=(const RewardedVideoListener&) { return *this; }
  virtual ~RewardedVideoListener();

  virtual void OnAdReady(const std::string& placementId) = 0;
  virtual void OnAdError(const std::string& message) = 0;
  virtual void OnAdStarted(const std::string& placementId) = 0;
  virtual void OnAdFinished(const std::string& placementId, ShowResult result) = 0;
};

#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/RewardedVideoService.h"

// Rewarded videos shown by the page that hosts the game. A host page that has a video service
// gives the game this hook before pelmora.js loads:
//
//   window.pelmoraRewardedVideos = {
//     isReady(placementId),      // true when a video can be shown now
//     show(placementId, done),   // shows one; calls done('finished' | 'skipped' | 'failed') once at its end
//   };
//
// The game stands still while a video plays and goes on when `done` is called. Without the
// hook, the platform keeps the local stand-in (LocalRewardedVideoService).
//
// As with every backend, callbacks reach the listeners in the next Tick: OnAdReady once per
// placement when it turns ready, OnAdStarted when a show begins, OnAdFinished at its end
// (`failed` when the hook is missing, throws or answers something else).
class WebRewardedVideoService : public RewardedVideoService {
 public:
  static bool PageHasHook();
  static WebRewardedVideoService* Current();  // the installed backend if it is this one

  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsInitialized() const override { return initialized; }
  bool IsReady(const std::string& placementId) override;
  void Show(const std::string& placementId) override;
  void Tick(float unscaledSeconds) override;
  void Reset() override;

  void Ended(ShowResult result);  // the page's `done`

 private:
  bool initialized = false;
  bool showing = false;
  bool startedPending = false;
  std::string placement;
  std::optional<ShowResult> ended;
  std::set<std::string> announced;  // placements told they are ready since they last were not
  std::vector<std::string> readyPending;
  std::vector<std::string> errorsPending;
};

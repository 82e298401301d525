#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/RewardedVideoService.h"

// A stand-in rewarded-video service that runs on the device. A video is ready
// `readySeconds` after Initialize (and `reloadSeconds` after each show), serves every
// placement, and plays for `videoSeconds` of unscaled time, so it runs while the game is
// paused. VideoCard shows it as a full-screen card from IsShowing / SecondsLeft and offers
// Skip. Tests steer it with SetFill, FailNextShow, SkipNextShow and ReportError.
//
// Callbacks are queued and delivered in the next Tick: OnAdReady once per placement asked
// about (IsReady or Show) when a video is ready; OnAdStarted when a show begins;
// OnAdFinished when it ends, or `failed` at once when Show cannot show.
class LocalRewardedVideoService : public RewardedVideoService {
 public:
  float readySeconds = 2.0f;   // from Initialize to the first ready video
  float reloadSeconds = 2.0f;  // from the end of a show to the next ready video
  float videoSeconds = 5.0f;   // length of a video

  static LocalRewardedVideoService* Current();  // the installed backend if it is this one

  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsInitialized() const override { return initialized; }
  bool IsReady(const std::string& placementId) override;
  void Show(const std::string& placementId) override;
  void Tick(float unscaledSeconds) override;
  void Reset() override;

  bool TestMode() const { return testMode; }
  bool IsShowing() const { return showing; }
  const std::string& ShowingPlacement() const { return placement; }
  float SecondsLeft() const { return showing ? secondsLeft : 0.0f; }
  void Skip();  // the viewer closes the video: it ends as skipped

  void SetFill(bool available);  // false: no video ever becomes ready
  void FailNextShow();           // the next Show ends as failed without starting
  void SkipNextShow();           // the next show starts and is skipped at once
  void ReportError(const std::string& message);  // as if the service reported a fault

 private:
  void Hear(const std::string& placementId);
  void Finish(ShowResult result);
  void Queue(std::function<void()> notification) { pending.push_back(std::move(notification)); }

  bool initialized = false;
  bool testMode = false;
  bool fill = true;
  bool ready = false;
  float loadLeft = 0.0f;
  bool showing = false;
  bool justShown = false;  // the show began this frame; its time counts from the next
  std::string placement;
  float secondsLeft = 0.0f;
  ShowResult endResult = ShowResult::finished;
  bool failNext = false;
  bool skipNext = false;
  std::set<std::string> heard;      // placements asked about
  std::set<std::string> announced;  // placements told they are ready since the last load
  std::vector<std::function<void()>> pending;
};

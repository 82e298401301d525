#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/RewardedVideoListener.h"

// The rewarded-video advertising service. One backend is installed for the process (the
// local one unless start-up installs another); a new Engine resets it, so every run and
// every test case starts uninitialised with no listeners.
class RewardedVideoService {
 public:
  virtual ~RewardedVideoService() = default;

  virtual void Initialize(const std::string& gameId, bool testMode) = 0;  // never logs the id
  virtual bool IsInitialized() const = 0;
  virtual bool IsReady(const std::string& placementId) = 0;
  // Shows a video. The end is always reported through OnAdFinished, `failed` included when
  // nothing could be shown, so a caller that paused the game for it is never left paused.
  virtual void Show(const std::string& placementId) = 0;
  virtual void Tick(float /*unscaledSeconds*/) {}  // every frame, from the platform system
  virtual void Reset();                            // back to uninitialised, no listeners

  void AddListener(RewardedVideoListener& listener);  // once; adding again changes nothing
  void RemoveListener(RewardedVideoListener& listener);

  static RewardedVideoService& Get();
  static RewardedVideoService* Installed();  // null before the first Get or Install
  static void Install(std::unique_ptr<RewardedVideoService> backend);

 protected:
  // Each reaches every listener present when it is called and still present when its turn comes.
  void NotifyReady(const std::string& placementId);
  void NotifyError(const std::string& message);
  void NotifyStarted(const std::string& placementId);
  void NotifyFinished(const std::string& placementId, ShowResult result);

 private:
  template <class F>
  void Notify(F&& call);
  std::vector<RewardedVideoListener*> listeners;
};

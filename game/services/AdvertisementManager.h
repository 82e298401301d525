#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/RewardedVideoListener.h"

class Button;

// The one component that talks to the rewarded-video service. It checks every 3 s of game
// time whether a video is ready and enables the registered ad buttons to match, pauses the
// game (time scale 0) while a video plays, and after a video watched to the end grants the
// reward of the ad mode that was asked for.
class AdvertisementManager : public Component, public RewardedVideoListener {
  PEL_COMPONENT(AdvertisementManager, Component)
  PEL_IMPLEMENTS(RewardedVideoListener)

  // Set on creation, so that ad buttons woken with the scene find it, and again before the
  // first frame.
  static inline AdvertisementManager* _Instance = nullptr;

  std::vector<Ref<Button>> buttons;  // the ad buttons, added and removed by RVButton
  bool isReady = false;              // the result of the last readiness check

  AdvertisementManager();
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ShowReward(const std::string& mod);  // asks for a video for the ad mode `mod`
  void CheckConnection();                   // the readiness check
  void ShowRewardedVideo();
  void OnCompleteRewardedShow();

  void OnAdReady(const std::string& placementId) override;
  void OnAdError(const std::string& message) override;
  void OnAdStarted(const std::string& placementId) override;
  void OnAdFinished(const std::string& placementId, ShowResult result) override;

  const std::string& ModeString() const { return modeString; }  // tests and state dumps

  void Reflect(FieldVisitor& v) override;
  void ReflectMethods(MethodVisitor& v) override;
  static void ResetStatics();  // tests

 private:
  void GrantReward();

  std::string modeString;    // the ad mode of the pending request
  float buttonsCheck = 0.0f;  // seconds of scaled time since the last readiness check
  std::string gameId;         // from the build settings; never logged
  std::string rewardedId = "Rewarded_Android";
};

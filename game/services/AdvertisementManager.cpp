/*
 * A request and its reward are joined by one shared string, modeString: ShowReward stores it, and
 * GrantReward compares it once a video has been watched to the end. In between the game stands
 * still, from ShowRewardedVideo until the service reports back through OnAdFinished. Separately,
 * Update repeats the readiness check on a timer and leaves its result in isReady, which gates
 * requests and sets the state of buttons that register later.
 */
#include "game/services/AdvertisementManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/platform/RewardedVideoService.h"
#include "engine/platform/ServiceSettings.h"
#include "engine/ui/Button.h"
#include "game/harvest/PowerUpManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/RankUpPanel.h"
#include "game/ui/UpgradeButtonPanel.h"
#include "game/ui/UpgradePanel.h"
#include "game/ui/WindowManager.h"

PEL_REGISTER_COMPONENT(AdvertisementManager);

namespace {

constexpr float checkSeconds = 3.0f;

// Both event services, social first, as the rewards report them.
void SendEvent(const std::string& name) {
  // With no analytics manager the event is dropped, and the reward that caused it is still
  // granted.
  if (!AnalyticsManager::_Instance) return;
  AnalyticsManager::_Instance->Social_Log_Event(name);
  AnalyticsManager::_Instance->Stats_Log_Event(name);
}

}  // namespace

AdvertisementManager::AdvertisementManager() : gameId(ServiceSettings::adsGameId) {}

void AdvertisementManager::Awake() { _Instance = this; }

void AdvertisementManager::Start() {
  _Instance = this;
  RewardedVideoService& ads = RewardedVideoService::Get();
  // Listening begins before Initialize, so a callback raised during initialisation already reaches
  // this object.
  ads.AddListener(*this);
  ads.Initialize(gameId, false);
}

void AdvertisementManager::OnDestroy() {
  // Installed may give null, and then there is no listener list to leave.
  if (RewardedVideoService* ads = RewardedVideoService::Installed()) ads->RemoveListener(*this);
  // Cleared only while it still points here, so destroying an older manager does not unregister a
  // newer one.
  if (_Instance == this) _Instance = nullptr;
}

// Scaled time, so the check waits while a video has the game paused.
void AdvertisementManager::Update() {
  buttonsCheck += Time::deltaTime;
  if (buttonsCheck < checkSeconds) return;
  // The overshoot is dropped, not carried over: with frames of 0.4 s the check runs on the eighth,
  // at 3.2 s, and counting restarts from 0.
  buttonsCheck = 0.0f;
  CheckConnection();
}

void AdvertisementManager::CheckConnection() {
  const bool ready = RewardedVideoService::Get().IsReady(rewardedId);
  for (const Ref<Button>& button : buttons)
    if (button) button->interactable = ready;
  isReady = ready;
}

void AdvertisementManager::ShowReward(const std::string& mod) {
  modeString = mod;
  // Tests the stored result of the last check, not the service; ShowRewardedVideo asks the service
  // again, since that result may be seconds old.
  if (!isReady) return;
  ShowRewardedVideo();
}

void AdvertisementManager::ShowRewardedVideo() {
  RewardedVideoService& ads = RewardedVideoService::Get();
  if (!ads.IsReady(rewardedId)) {
    Debug::Log("Rewarded video is not ready at the moment! Please try again later!");
    return;
  }
  // Paused only after the readiness test has passed, so a refused request leaves the game running.
  Time::timeScale = 0.0f;
  ads.Show(rewardedId);
}

// Any video's end is handled alike; the placement is not compared. Whatever the result the
// game goes back to normal speed: a skipped video must not leave it running fast for good.
void AdvertisementManager::OnAdFinished(const std::string& /*placementId*/, ShowResult result) {
  Time::timeScale = 1.0f;
  switch (result) {
    case ShowResult::failed: Debug::LogWarning("The ad did not finish due to an error."); return;
    case ShowResult::finished: OnCompleteRewardedShow(); return;
    case ShowResult::skipped: return;
  }
}

void AdvertisementManager::OnCompleteRewardedShow() {
  // Already 1 when called from OnAdFinished; a direct call to this public method depends on this
  // line.
  Time::timeScale = 1.0f;
  SendEvent("All_Rewards");
  GrantReward();
  // Cleared after the grant, so a second completion without a new request matches no mode and pays
  // nothing.
  modeString = "";
}

// The modes in table order.
void AdvertisementManager::GrantReward() {
  // A mode that matches no branch, the empty one included, grants nothing, and a missing panel or
  // manager skips the grant silently.
  WindowManager* windows = WindowManager::_instance;
  if (modeString == "UpgradeLine") {
    if (windows && windows->upgradePanel) windows->upgradePanel->GetReward();
  } else if (modeString == "UpgradeLineBtn") {
    if (windows && windows->upgradeButtonPanel) windows->upgradeButtonPanel->GetReward();
  } else if (modeString == "getPower") {
    if (PowerUpManager::_instance) PowerUpManager::_instance->GetPower();
  } else if (modeString == "rank") {
    // Sent in addition to All_Rewards, and before the panel is looked up, so it is counted even
    // when there is no panel.
    SendEvent("RV_RankUp");
    if (windows && windows->rankUpPanel) windows->rankUpPanel->GetReward();
  }
}

void AdvertisementManager::OnAdReady(const std::string& placementId) { Debug::Log("AdReady : " + placementId); }

void AdvertisementManager::OnAdError(const std::string& message) { Debug::Log(message); }

void AdvertisementManager::OnAdStarted(const std::string& placementId) { Debug::Log("DidStart : " + placementId); }

void AdvertisementManager::Reflect(FieldVisitor& v) {
  v.Field("buttons", buttons);
  v.Field("isReady", isReady);
}

void AdvertisementManager::ReflectMethods(MethodVisitor& v) {
  v.Method("ShowReward", this, &AdvertisementManager::ShowReward);
  v.Method("CheckConnection", this, &AdvertisementManager::CheckConnection);
}

void AdvertisementManager::ResetStatics() { _Instance = nullptr; }

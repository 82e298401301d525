/*
 * Cycles through waiting, offering and running a power-up, with `onUIPower` and `onPower` choosing
 * the step Update takes. CountStep picks a random power-up and shows the offer; ClearUI withdraws
 * it when its time runs out, and GetPower accepts it. CountdownStep then runs until
 * OnCompletePower ends the effect, and waiting starts again. An ignored offer makes the cycle
 * about 60 s, 50 waiting and 10 showing.
 */
#include "game/harvest/PowerUpManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerMovement.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AudioManager.h"
#include "game/state/GameController.h"

PEL_REGISTER_COMPONENT(PowerUpManager);

namespace {

constexpr float offerEvery = 50.0f;
constexpr float offerSeconds = 10.0f;
constexpr float punchSeconds = 60.0f;
constexpr float dogSeconds = 180.0f;
constexpr float doubleMoneySeconds = 120.0f;
constexpr int powerCount = 3;

PlayerMovement* MainPlayer() {
  GameController* controller = GameController::_instance;
  if (!controller || !controller->mainPlayer) return nullptr;
  return controller->mainPlayer->GetComponent<PlayerMovement>();
}

void SetShown(const Ref<Node>& target, bool shown) {
  if (target) target->SetActive(shown);
}

std::string Upper(std::string text) {
  // The lambda takes unsigned char because toupper is undefined for negative values, which a plain
  // char can hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// "mm:ss" of whole seconds. The last frame takes the time below 0; it shows as 00:00.
std::string Countdown(float seconds) {
  const float left = std::max(seconds, 0.0f);
  // Both parts round down: 125.7 s gives 2 minutes and 5 seconds, shown as "02:05".
  const int minutes = static_cast<int>(std::floor(left / 60.0f));
  const int wholeSeconds = static_cast<int>(std::fmod(left, 60.0f));
  return fmt::format("{:02}:{:02}", minutes, wholeSeconds);
}

}  // namespace

void PowerUpManager::Awake() { _instance = this; }

void PowerUpManager::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

// Exactly one step runs: while the offer shows or a power-up runs, no new offer is counted.
void PowerUpManager::Update() {
  const float dt = Time::deltaTime;
  if (onUIPower) OfferStep(dt);
  else if (onPower) CountdownStep(dt);
  else CountStep(dt);
}

void PowerUpManager::OfferStep(float dt) {
  UITimer -= dt;
  if (UITimer <= 0.0f) ClearUI();
  // The share of the offer time left: 4 s of 10 fills 0.4 of the bar.
  if (filler) filler->fillAmount = UITimer / offerSeconds;
}

void PowerUpManager::CountdownStep(float dt) {
  powerTimer -= dt;
  // Ending the power-up clears `onPower`, so this step does not run again next frame; the text
  // below is still written once, as "00:00".
  if (powerTimer <= 0.0f) OnCompletePower();
  if (timerTxt) timerTxt->text = Countdown(powerTimer);
}

void PowerUpManager::CountStep(float dt) {
  powerShowTimer += dt;
  if (powerShowTimer <= offerEvery) return;
  // Reset as the offer opens and not counted while it shows, so the next wait is a full 50 s.
  powerShowTimer = 0.0f;
  onUIPower = true;
  // The upper bound is exclusive, so the draw gives 0, 1 or 2, matching the enumeration. A new
  // power-up needs `powerCount` raised, a case in GetPower, an undo in OnCompletePower and a
  // picture.
  currentPower = static_cast<PowerUps>(Random::Range(0, powerCount));
  num = static_cast<int>(currentPower);
  ShowPower();
}

// Fills the offer time and shows the button but does not set `onUIPower`; CountStep does that, and
// without it the offer time does not run down.
void PowerUpManager::ShowPower() {
  UITimer = offerSeconds;
  SetShown(powerBtn, true);
  SetImages();
}

void PowerUpManager::SetImages() {
  // With no picture for this number, both images keep the sprites they had.
  if (num < 0 || num >= static_cast<int>(images.size())) return;
  const std::string& picture = images[static_cast<size_t>(num)];
  if (powerUpImage) powerUpImage->sprite = picture;
  if (powerUpTimerImage) powerUpTimerImage->sprite = picture;
}

void PowerUpManager::ClearUI() {
  onUIPower = false;
  SetShown(powerBtn, false);
  SetShown(powerTimerHolder, false);
}

// Acts on `currentPower` as CountStep left it. The two flags swap here, so the next Update counts
// the power-up down instead of the offer.
void PowerUpManager::GetPower() {
  if (AnalyticsManager::_Instance)
    AnalyticsManager::_Instance->Log_Event_All("RV_" + Upper(PowerUpsName(currentPower)), "", "");
  SetShown(powerBtn, false);
  SetShown(powerTimerHolder, true);
  onUIPower = false;
  onPower = true;
  AudioManager::PlayPowerStart();
  // After the power-up ends, a full 50 s must pass before the next offer.
  powerShowTimer = 0.0f;
  UITimer = 0.0f;
  switch (currentPower) {
    case PowerUps::punch:
      powerTimer = punchSeconds;
      if (PlayerMovement* player = MainPlayer()) player->PunchPower(true);
      break;
    case PowerUps::dog:
      powerTimer = dogSeconds;
      SetShown(dog, true);
      break;
    case PowerUps::doubleMoney:
      powerTimer = doubleMoneySeconds;
      isDouble = true;
      break;
  }
}

// Undoes all three effects without looking at `currentPower`, so it also works when called with
// nothing running. The sound depends on `onPower` and must be decided before the flag is cleared.
void PowerUpManager::OnCompletePower() {
  if (onPower) AudioManager::PlayPowerEnd();
  SetShown(powerTimerHolder, false);
  isDouble = false;
  onPower = false;
  SetShown(dog, false);
  if (PlayerMovement* player = MainPlayer()) player->PunchPower(false);
}

void PowerUpManager::Reflect(FieldVisitor& v) {
  v.Field("currentPower", currentPower);
  v.Field("num", num);
  v.Field("onUIPower", onUIPower);
  v.Field("onPower", onPower);
  v.Field("images", images);
  v.Field("powerUpImage", powerUpImage);
  v.Field("powerUpTimerImage", powerUpTimerImage);
  v.Field("timerTxt", timerTxt);
  v.Field("powerShowTimer", powerShowTimer);
  v.Field("powerTimer", powerTimer);
  v.Field("UITimer", UITimer);
  v.Field("dog", dog);
  v.Field("isDouble", isDouble);
  v.Field("powerBtn", powerBtn);
  v.Field("powerTimerHolder", powerTimerHolder);
  v.Field("filler", filler);
}

void PowerUpManager::ReflectMethods(MethodVisitor& v) {
  // The names are plain strings, so the compiler does not notice when one no longer matches its
  // method.
  v.Method("ShowPower", this, &PowerUpManager::ShowPower);
  v.Method("ClearUI", this, &PowerUpManager::ClearUI);
  v.Method("GetPower", this, &PowerUpManager::GetPower);
  v.Method("OnCompletePower", this, &PowerUpManager::OnCompletePower);
}

void PowerUpManager::ResetStatics() { _instance = nullptr; }

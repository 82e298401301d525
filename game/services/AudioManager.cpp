/*
 * Plays shared sounds through one registered instance and mutes everything by the listener volume.
 * Waking registers the instance and hooks button clicks; the static play calls do nothing while no
 * instance or sound object is set. Pickups and payments take their pitch from a run fed with the
 * current time.
 */
#include "game/services/AudioManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/services/AudioObject.h"
#include "game/state/GameMaster.h"

PEL_REGISTER_COMPONENT(AudioManager);

// The volume is set on creation too, so sources that start before this one never sound
// while the sound is switched off.
void AudioManager::Awake() {
  _Instance = this;
  SetAudioVolume();
  // Looks up the instance at each click instead of capturing it, so the hook follows whichever
  // manager is registered.
  Button::anyClick = [] {
    if (_Instance && _Instance->click) _Instance->click->StartPlay();
  };
}

void AudioManager::OnDestroy() {
  // A manager that has been replaced must not clear its successor's registration and click hook.
  if (_Instance != this) return;
  _Instance = nullptr;
  Button::anyClick = nullptr;
}

void AudioManager::ResetStatics() {
  _Instance = nullptr;
  Button::anyClick = nullptr;
}

void AudioManager::PlayCoin() {
  if (_Instance && _Instance->coin) _Instance->coin->StartPlayOnce(true);
}

void AudioManager::PlayPop() {
  if (_Instance && _Instance->pop) _Instance->pop->StartPlayWithPitch();
}

void AudioManager::PlayPickup() {
  // Leaving before Next keeps the run from advancing for a sound that cannot play.
  if (!_Instance || !_Instance->pickup) return;
  _Instance->pickup->StartPlayWithPitch(_Instance->pickupRun.Next(Time::timeAsDouble));
}

void AudioManager::PlayPaymentStep() {
  if (!_Instance || !_Instance->payment) return;
  _Instance->payment->StartPlayWithPitch(_Instance->paymentRun.Next(Time::timeAsDouble));
}

void AudioManager::PlayRankUp() {
  if (_Instance && _Instance->rankUp) _Instance->rankUp->StartPlayWithPitch(1.0f);
}

void AudioManager::PlayPowerStart() {
  if (_Instance && _Instance->powerStart) _Instance->powerStart->StartPlayWithPitch(1.0f);
}

void AudioManager::PlayPowerEnd() {
  if (_Instance && _Instance->powerEnd) _Instance->powerEnd->StartPlayWithPitch(1.0f);
}

// The setting is copied, not watched: after sfx changes, this must be called again.
void AudioManager::SetAudioVolume() { AudioListener::volume = GameMaster::sfx ? 1.0f : 0.0f; }

void AudioManager::Reflect(FieldVisitor& v) {
  v.Field("punch", punch);
  v.Field("coin", coin);
  v.Field("pop", pop);
  v.Field("click", click);
  v.Field("pickup", pickup);
  v.Field("payment", payment);
  v.Field("rankUp", rankUp);
  v.Field("powerStart", powerStart);
  v.Field("powerEnd", powerEnd);
}

#include "game/services/AudioManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "game/services/AudioObject.h"
#include "game/state/GameMaster.h"

PEL_REGISTER_COMPONENT(AudioManager);

// The volume is set on creation too, so sources that start before this one never sound
// while the sound is switched off.
void AudioManager::Awake() {
  _Instance = this;
  SetAudioVolume();
  Button::anyClick = [] {
    if (_Instance && _Instance->click) _Instance->click->StartPlay();
  };
}

void AudioManager::OnDestroy() {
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

void AudioManager::SetAudioVolume() { AudioListener::volume = GameMaster::sfx ? 1.0f : 0.0f; }

void AudioManager::Reflect(FieldVisitor& v) {
  v.Field("punch", punch);
  v.Field("coin", coin);
  v.Field("pop", pop);
  v.Field("click", click);
}

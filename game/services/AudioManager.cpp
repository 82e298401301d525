#include "game/services/AudioManager.h"

#include "engine/audio/AudioListener.h"
#include "game/services/AudioObject.h"
#include "game/state/GameMaster.h"

PEL_REGISTER_COMPONENT(AudioManager);

// The volume is set on creation too, so sources that start before this one never sound
// while the sound is switched off.
void AudioManager::Awake() {
  _Instance = this;
  SetAudioVolume();
}

void AudioManager::OnDestroy() {
  if (_Instance == this) _Instance = nullptr;
}

void AudioManager::ResetStatics() { _Instance = nullptr; }

void AudioManager::SetAudioVolume() { AudioListener::volume = GameMaster::sfx ? 1.0f : 0.0f; }

void AudioManager::Reflect(FieldVisitor& v) { v.Field("punch", punch); }

/*
 * Each play method sets up volume, pitch or position on the source, then a clip is picked and the
 * source started. The source and its initial volume are read once in Awake; without a source the
 * playback methods do nothing.
 */
#include "game/services/AudioObject.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"

PEL_REGISTER_COMPONENT(AudioObject);

void AudioObject::Awake() {
  aSource = node->GetComponent<AudioSource>();
  // Kept as the normal volume, which later plays restore after StartPlayWithVolume has changed the
  // source.
  if (aSource) startVol = aSource->volume;
}

void AudioObject::Start() {
  if (startOnPlay) StartPlay();
}

void AudioObject::PickClip() {
  if (clips.empty() || !aSource) return;
  // The index must stay below the size, so this relies on the integer Range excluding its upper
  // bound: three clips give 0, 1 or 2.
  aSource->clip = clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
}

void AudioObject::Play() {
  if (!aSource) return;
  PickClip();
  aSource->Play();
}

// Leaves the pitch as the previous play set it; only the volume is restored.
void AudioObject::StartPlay() {
  if (!aSource) return;
  aSource->volume = startVol;
  Play();
}

void AudioObject::StartPlayOnce(bool varPitch) {
  // Tested before anything is changed, so a sound still ringing keeps its pitch and volume.
  if (!aSource || aSource->IsPlaying()) return;
  aSource->pitch = varPitch ? Random::Range(minPitch, maxPitch) : 1.0f;
  aSource->volume = startVol;
  Play();
}

void AudioObject::StartPlayWithVolume(float vol) {
  if (!aSource) return;
  aSource->volume = vol;
  Play();
}

void AudioObject::StartPlayWithPitch() {
  if (!aSource) return;
  aSource->volume = startVol;
  aSource->pitch = Random::Range(minPitch, maxPitch);
  Play();
}

void AudioObject::StartPlayWithPitch(float pitch) {
  if (!aSource) return;
  aSource->volume = startVol;
  aSource->pitch = pitch;
  Play();
}

void AudioObject::StartPlay(float time, uint64_t delay) {
  if (!aSource) return;
  aSource->volume = startVol;
  aSource->SetTime(time);
  PickClip();
  aSource->Play(delay);
}

void AudioObject::Stop() {
  if (aSource) aSource->Stop();
}

void AudioObject::Pause() {
  if (aSource) aSource->Pause();
}

void AudioObject::Reflect(FieldVisitor& v) {
  v.Field("clips", clips);
  v.Field("startOnPlay", startOnPlay);
}

void AudioObject::ReflectMethods(MethodVisitor& v) {
  // The casts choose the overload without parameters, since the name alone would be ambiguous.
  v.Method("StartPlay", this, static_cast<void (AudioObject::*)()>(&AudioObject::StartPlay));
  v.Method("StartPlayWithPitch", this, static_cast<void (AudioObject::*)()>(&AudioObject::StartPlayWithPitch));
  v.Method("Stop", this, &AudioObject::Stop);
  v.Method("Pause", this, &AudioObject::Pause);
}

/*
 * Plays named clips from a node by starting and steering voices in the audio system's mixer. One
 * main voice serves Play, Pause and the time calls, while each one-shot gets a voice of its own
 * whose id is kept so that Stop can end it. The component holds only ids: a voice may end inside
 * the mixer, and SyncVoices later forgets it and passes on the current volume, pitch and loop.
 * Starting a sound also records it with the system and calls Track.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

PEL_REGISTER_COMPONENT(AudioSource);

// mainVoice, oneShots and startPosition are left out on purpose: with the same ids, a copy would
// steer or stop the voices of its original.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      clips(other.clips),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      playOnAwake(other.playOnAwake) {}

void AudioSource::Reflect(FieldVisitor& v) {
  v.Field("clip", clip);
  v.Field("clips", clips);
  v.Field("volume", volume);
  v.Field("pitch", pitch);
  v.Field("loop", loop);
  v.Field("playOnAwake", playOnAwake);
}

void AudioSource::ReflectMethods(MethodVisitor& v) {
  // Play is overloaded, so the cast picks the form without arguments.
  v.Method("Play", this, static_cast<void (AudioSource::*)()>(&AudioSource::Play));
  // Registers the one-argument form, which uses PlayOneShot's default volume scale.
  v.Method("PlayOneShot", this, &AudioSource::PlayOneShotByName);
  v.Method("Stop", this, &AudioSource::Stop);
  v.Method("Pause", this, &AudioSource::Pause);
  v.Method("UnPause", this, &AudioSource::UnPause);
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

// Null while there is no audio system; the callers here test for it and then do nothing or report
// no voice.
AudioMixer* AudioSource::Mixer() const {
  AudioSystem* system = AudioSystem::Get();
  return system ? &system->Mixer() : nullptr;
}

void AudioSource::Play() { StartMain(0.0); }

void AudioSource::Play(std::uint64_t delaySamples) {
  // The delay is counted at the default rate whatever the clip's own rate: 22050 samples are half
  // a second.
  StartMain(static_cast<double>(delaySamples) / AudioClip::defaultFrequency);
}

void AudioSource::PlayDelayed(float seconds) { StartMain(std::max(0.0f, seconds)); }

void AudioSource::StartMain(double delaySeconds) {
  AudioSystem* system = AudioSystem::Get();
  if (!system) return;
  auto sound = AudioClip::Find(clip);
  // Returns before the old voice is stopped, so a wrong name leaves the current sound playing.
  if (!sound) {
    Debug::LogWarning(fmt::format("AudioSource on '{}': no audio clip named '{}'", node->Path(), clip));
    return;
  }
  AudioMixer& mixer = system->Mixer();
  // A new Play replaces the main voice, while running one-shots go on.
  mixer.Stop(mainVoice);
  mixer.SetListenerVolume(AudioListener::volume);
  // The position set by SetTime is used once: after SetTime(2), the next Play starts 2 seconds in
  // and the one after that at 0.
  const double start = startPosition;
  startPosition = 0.0;
  mainVoice = mixer.Start({sound, volume, pitch, loop, start, delaySeconds});
  // The recorded time is when the sound begins, delay included, not when Play was called.
  system->Record({clip, node->Path(), volume, AudioListener::volume, pitch,
                  static_cast<float>(Time::unscaledTime + delaySeconds), static_cast<float>(start), false, loop});
  system->Track(*this);
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
  AudioSystem* system = AudioSystem::Get();
  if (!system) return;
  auto sound = AudioClip::Find(clipName);
  if (!sound) {
    Debug::LogWarning(fmt::format("AudioSource on '{}': no audio clip named '{}'", node->Path(), clipName));
    return;
  }
  // Volume 0.5 with a scale of 3 gives 1.5, held to 1.
  const float gain = std::clamp(volume * volumeScale, 0.0f, 1.0f);
  system->Mixer().SetListenerVolume(AudioListener::volume);
  // One-shots start at the beginning and never loop, whatever `loop` says. An id of 0 means
  // nothing was started and is not kept.
  if (auto id = system->Mixer().Start({sound, gain, pitch, false, 0.0, 0.0})) oneShots.push_back(id);
  system->Record({clipName, node->Path(), gain, AudioListener::volume, pitch, Time::unscaledTime, 0.0f, true, false});
  system->Track(*this);
}

void AudioSource::PlayOneShotByName(const std::string& clipName) { PlayOneShot(clipName); }

void AudioSource::Stop() {
  // Reset ahead of the mixer check, so it happens without an audio system too.
  startPosition = 0.0;
  AudioMixer* mixer = Mixer();
  if (!mixer) return;
  mixer->Stop(mainVoice);
  for (auto id : oneShots) mixer->Stop(id);
  mainVoice = 0;
  oneShots.clear();
}

void AudioSource::Pause() {
  if (AudioMixer* mixer = Mixer()) mixer->SetPaused(mainVoice, true);
}

void AudioSource::UnPause() {
  if (AudioMixer* mixer = Mixer()) mixer->SetPaused(mainVoice, false);
}

bool AudioSource::IsPlaying() const {
  AudioMixer* mixer = Mixer();
  return mixer && mainVoice != 0 && mixer->IsSounding(mainVoice);
}

float AudioSource::GetTime() const {
  AudioMixer* mixer = Mixer();
  // A paused voice still exists, so its position is reported. With no voice the result is where
  // the next Play will start.
  if (mixer && mainVoice != 0 && mixer->Exists(mainVoice)) return static_cast<float>(mixer->Position(mainVoice));
  return static_cast<float>(startPosition);
}

void AudioSource::SetTime(float seconds) {
  AudioMixer* mixer = Mixer();
  if (mixer && mainVoice != 0 && mixer->Exists(mainVoice)) {
    // Moves the living voice directly. Without one, the time is stored for the next Play instead.
    mixer->Seek(mainVoice, std::max(0.0f, seconds));
    return;
  }
  startPosition = std::max(0.0f, seconds);
}

// Changes only the name, so the choice is heard at the next Play and a running voice keeps its
// clip. An empty list leaves `clip` as it is.
void AudioSource::PickClip() {
  if (clips.empty()) return;
  clip = clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
}

// Returns whether any voice of this source is left, paused ones included.
bool AudioSource::SyncVoices() {
  AudioMixer* mixer = Mixer();
  if (!mixer) return false;
  if (mainVoice != 0 && !mixer->Exists(mainVoice)) mainVoice = 0;
  // Changes to the fields reach only the main voice; one-shots keep the gain and pitch they
  // started with. With mainVoice at 0 the mixer finds no voice and the call does nothing.
  mixer->SetParameters(mainVoice, volume, pitch, loop);
  oneShots.erase(std::remove_if(oneShots.begin(), oneShots.end(), [&](auto id) { return !mixer->Exists(id); }),
                 oneShots.end());
  return mainVoice != 0 || !oneShots.empty();
}

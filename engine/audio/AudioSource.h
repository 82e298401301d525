#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

// Plays clips of the AudioClip registry on its node. One main voice (Play, Stop, Pause) and
// any number of one-shots beside it. Changes to `volume`, `pitch` and `loop` reach a
// playing voice by the end of the frame. Every start is written to the audio system's play
// log (what a headless run would have heard).
class AudioSource : public Component {
  PEL_COMPONENT(AudioSource, Component)
  AudioSource() = default;
  AudioSource(const AudioSource& other);  // a clone: same settings, nothing playing

  std::string clip;                // name in the AudioClip registry
  std::vector<std::string> clips;  // optional alternatives for PickClip()
  float volume = 1.0f;             // 0 to 1
  float pitch = 1.0f;              // playback rate, 0.01 to 3; 1 is as recorded
  bool loop = false;
  bool playOnAwake = false;

  void Play();                            // restarts the main voice from the start position
  void Play(std::uint64_t delaySamples);  // after a delay counted in samples at 44.1 kHz
  void PlayDelayed(float seconds);
  void PlayOneShot(const std::string& clipName, float volumeScale = 1.0f);  // beside the main voice
  void Stop();     // the main voice and the one-shots
  void Pause();    // the main voice keeps its place
  void UnPause();
  bool IsPlaying() const;  // the main voice sounds or waits out its delay; false while paused
  // Playback position of the main voice, seconds. Set while stopped, it is where the next
  // Play starts (once); set while playing, it seeks.
  float GetTime() const;
  void SetTime(float seconds);
  void PickClip();  // `clip` := a random entry of `clips` (seeded random service), if any

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Reflect(FieldVisitor& v) override;
  void ReflectMethods(MethodVisitor& v) override;

  // Pushes volume, pitch and loop to the main voice and forgets voices that ended; false
  // once nothing plays. The audio system calls it every frame.
  bool SyncVoices();

 private:
  void StartMain(double delaySeconds);
  void PlayOneShotByName(const std::string& clipName);  // for scene bindings
  AudioMixer* Mixer() const;

  AudioMixer::VoiceId mainVoice = 0;
  std::vector<AudioMixer::VoiceId> oneShots;
  double startPosition = 0.0;
};
